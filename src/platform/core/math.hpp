#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

/// Degrees wrapped into [0, 360).
float wrapDegrees(float degrees);
/// Quaternion from Euler angles in degrees, applied z, then x, then y.
glm::quat eulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360), of `q` (inverse of eulerToQuat).
glm::vec3 quatToEuler(const glm::quat& q);
/// Heading of a direction in degrees [0, 360): 0 along +z, 90 along +x.
float headingOf(const glm::vec3& direction);
/// Rotation that looks along `forward` with `up` as near to up as possible; identity for a zero vector.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
/// Spherical interpolation of two vectors from the origin: angle by slerp, length linearly. t clamped 0..1.
glm::vec3 slerpVectors(const glm::vec3& from, const glm::vec3& to, float t);
/// Quaternion slerp with t clamped to 0..1 (shortest path).
glm::quat slerpClamped(const glm::quat& from, const glm::quat& to, float t);
/// Moves `current` toward `target` by at most `maxDistance` without overshooting.
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
/// Plain linear blend of two values with t clamped 0..1 (no wrap-around for angles).
inline float lerpClamped(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
/// Rounds to the nearest integer, halves to the even neighbour (12.5 → 12, 13.5 → 14).
int roundHalfToEven(double value);

}  // namespace tv
