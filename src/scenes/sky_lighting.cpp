/*
 * Copies the light that goes with the current skybox into the scene's look and the sun once, at
 * start, so the skybox has to be chosen before then.
 */
#include "scenes/sky_lighting.hpp"

#include "content/sky_presets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/light.hpp"

namespace tv {

void SkyLighting::describe(TypeBuilder<SkyLighting>& t) {
    t.field("sun", &SkyLighting::sun).field("sunHeading", &SkyLighting::sunHeading);
}

void SkyLighting::start() {
    SceneLook& look = scene().look;
    const SkyLight light = skyLightOf(look.skybox ? look.skybox->name : "");
    look.ambient = light.ambient;
    look.fogColor = light.fogColor;
    look.fogStart = light.fogStart;
    look.fogEnd = light.fogEnd;
    if (Light* s = sun.get()) {
        s->color = light.sunColor;
        s->intensity = light.sunIntensity;
        s->ambient = light.ambient;
        // Only the pitch follows the sky; the heading stays the scene's own.
        s->transform().setEulerAngles({light.sunPitch, sunHeading, 0});
    }
}

}  // namespace tv
