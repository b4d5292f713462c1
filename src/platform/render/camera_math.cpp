/*
 * Builds view and projection matrices from a CameraView, and tests spheres against the six planes
 * taken from a combined matrix.
 */
#include "platform/render/camera_math.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace tv {

glm::mat4 viewMatrix(const CameraView& camera) {
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), camera.position) * glm::mat4_cast(camera.rotation);
    // The mirror applies after the inverse, in camera space: a point 5 units ahead has z = 5 there
    // and ends at z = -5.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 projectionMatrix(const CameraView& camera, float aspect) {
    const float fov = glm::radians(std::clamp(camera.fovDegrees, 1.0f, 179.0f));
    const float nearPlane = std::max(camera.nearPlane, 1e-4f);
    // Keeps the depth range from collapsing to zero: near 0.3 with far 0.1 gives a far plane of
    // 0.3003.
    const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    return glm::perspective(fov, std::max(aspect, 1e-4f), nearPlane, farPlane);
}

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the clip matrix combine into the planes (Gribb and Hartmann).
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    const glm::vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(glm::vec3(raw[i]));
        // Unit normals make the sphere test yield a true distance, comparable with a radius; a
        // zero normal is left undivided.
        planes_[i] = len > 0 ? raw[i] / len : raw[i];
    }
}

bool Frustum::intersectsSphere(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius)
            return false;
    return true;
}

}  // namespace tv
