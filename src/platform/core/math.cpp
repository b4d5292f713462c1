#include "platform/core/math.hpp"

#include <cmath>

namespace tv {
namespace {
constexpr float kEpsilon = 1e-6f;

glm::quat axisRotation(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}
}  // namespace

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    if (wrapped >= 360.0f)
        wrapped -= 360.0f;
    return wrapped;
}

glm::quat eulerToQuat(const glm::vec3& degrees) {
    // Applied z first, then x, then y, all about the fixed axes.
    return axisRotation(degrees.y, {0, 1, 0}) * axisRotation(degrees.x, {1, 0, 0}) *
           axisRotation(degrees.z, {0, 0, 1});
}

glm::vec3 quatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row]. With R = Ry Rx Rz, R(1,2) = -sin x.
    const float r12 = m[2][1];
    const float sinX = glm::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
        z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
    } else {
        // Looking straight up or down: fold the roll into the heading.
        y = std::atan2(-m[0][2], m[0][0]);  // -R(2,0), R(0,0)
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

float headingOf(const glm::vec3& direction) {
    if (std::fabs(direction.x) < kEpsilon && std::fabs(direction.z) < kEpsilon)
        return 0;
    return wrapDegrees(glm::degrees(std::atan2(direction.x, direction.z)));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    if (length < kEpsilon)
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    if (glm::length(right) < kEpsilon)
        right = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::length(right) < kEpsilon)
        right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    // Columns are the rotated x (right), y (up) and z (forward) axes.
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

glm::vec3 slerpVectors(const glm::vec3& from, const glm::vec3& to, float t) {
    t = clamp01(t);
    const float lengthFrom = glm::length(from);
    const float lengthTo = glm::length(to);
    const float length = lengthFrom + (lengthTo - lengthFrom) * t;
    if (lengthFrom < kEpsilon || lengthTo < kEpsilon)
        return from + (to - from) * t;
    const glm::vec3 a = from / lengthFrom;
    const glm::vec3 b = to / lengthTo;
    const float cosAngle = glm::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    if (angle < 1e-5f)
        return glm::normalize(a + (b - a) * t) * length;
    const float sinAngle = std::sin(angle);
    glm::vec3 direction;
    if (sinAngle < 1e-5f) {
        // Opposite directions: turn about any axis perpendicular to `a`.
        glm::vec3 axis = glm::cross(a, glm::vec3(0, 1, 0));
        if (glm::length(axis) < kEpsilon)
            axis = glm::cross(a, glm::vec3(1, 0, 0));
        direction = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
    } else {
        direction = (std::sin((1 - t) * angle) * a + std::sin(t * angle) * b) / sinAngle;
    }
    return direction * length;
}

glm::quat slerpClamped(const glm::quat& from, const glm::quat& to, float t) {
    glm::quat target = to;
    if (glm::dot(from, to) < 0)
        target = -to;
    return glm::normalize(glm::slerp(from, target, clamp01(t)));
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance < kEpsilon)
        return target;
    return current + delta / distance * maxDistance;
}

int roundHalfToEven(double value) {
    return static_cast<int>(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

}  // namespace tv
