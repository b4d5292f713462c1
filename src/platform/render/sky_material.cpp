/*
 * Translates a material's named properties into a Sky, letting a default Sky supply whatever is
 * missing or the whole result when the material is null.
 */
#include "platform/render/sky_material.hpp"

#include <algorithm>

namespace tv {

Sky skyFromMaterial(const Material* material) {
    Sky sky;
    if (!material)
        return sky;
    const Material& m = *material;
    const float exposure = std::clamp(m.getFloat("_Exposure", 1), 0.0f, 4.0f);
    // Fallback colours are multiplied by this too, so tint and exposure work on a material that
    // sets no sky colours.
    const glm::vec3 tint = glm::vec3(m.color) * exposure;
    auto color = [&m, &tint](const char* property, const glm::vec3& fallback) {
        return glm::vec3(m.getColor(property, glm::vec4(fallback, 1))) * tint;
    };
    sky.topColor = color("_TopColor", sky.topColor);
    sky.horizonColor = color("_HorizonColor", sky.horizonColor);
    sky.groundColor = color("_GroundColor", sky.groundColor);
    sky.cloudColor = color("_CloudColor", sky.cloudColor);
    sky.cloudCover = std::clamp(m.getFloat("_CloudCover", sky.cloudCover), 0.0f, 1.0f);
    // Has no upper limit, unlike cover and exposure.
    sky.sunSize = std::max(m.getFloat("_SunSize", sky.sunSize), 0.0f);
    sky.rotationDegrees = m.getFloat("_Rotation", 0);
    return sky;
}

}  // namespace tv
