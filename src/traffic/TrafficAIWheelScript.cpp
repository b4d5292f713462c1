#include "traffic/TrafficAIWheelScript.hpp"

#include <cmath>

#include "platform/core/math.hpp"

namespace tv {

void TrafficAIWheelScript::describe(TypeBuilder<TrafficAIWheelScript>& t) {
    t.field("mywheelCollider", &TrafficAIWheelScript::mywheelCollider);
}

namespace {

// Within this of 0 or 180 degrees the local z angle a wheel reads back is its mount's, not a tilt.
constexpr float kUprightSlack = 1e-3f;

bool near(float degrees, float target) {
    return std::fabs(degrees - target) < kUprightSlack;
}

// A frame's turn is far less than a whole one: the spin leaves [0, 360) by less than a turn, and
// a turn added or taken off then gives exactly what the general wrap would.
float wrapSpin(float spin) {
    if (spin >= 0 && spin < 360)
        return spin;
    if (spin >= 360 && spin < 720)
        return spin - 360;
    return wrapDegrees(spin);
}

}  // namespace

void TrafficAIWheelScript::lateUpdate() {
    const WheelCollider* wheel = mywheelCollider.get();
    if (!wheel)
        return;
    Transform& t = transform();
    const float dt = time().deltaTime;
    if (upright_ && t.localRotation() == shown_) {
        // The turn about x followed by the Euler round trip of `turn` leaves the pose steer over
        // spin (a wheel read back with z = 180 is the same pose): the new spin under the new steer
        // angle, without the three conversions.
        spin_ = wrapSpin(spin_ + dt * (wheel->rpm() / 60 * 360));
        t.setLocalRotation(steerOverSpin(steering(wheel->steerAngle), halfTurn(spin_)));
    } else {
        turn(t, wheel->rpm(), wheel->steerAngle, dt);
        const glm::vec3 angles = t.localEulerAngles();
        const bool overturned = near(angles.z, 180);
        upright_ = overturned || near(angles.z, 0) || near(angles.z, 360);
        spin_ = overturned ? wrapDegrees(180 - angles.x) : angles.x;
    }
    shown_ = t.localRotation();
}

TrafficAIWheelScript::HalfTurn TrafficAIWheelScript::halfTurn(float degrees) {
    // As glm::angleAxis works it out, so that the pose is the same to the last bit.
    const float half = glm::radians(degrees) * 0.5f;
    return {std::cos(half), std::sin(half)};
}

glm::quat TrafficAIWheelScript::steerOverSpin(const HalfTurn& steer, const HalfTurn& spin) {
    // (c1, 0, s1, 0) * (c2, s2, 0, 0): the other terms of the product are all zero.
    return {steer.c * spin.c, steer.c * spin.s, steer.s * spin.c, 0.0f - steer.s * spin.s};
}

glm::quat TrafficAIWheelScript::steerOverSpin(float steerDegrees, float spinDegrees) {
    return steerOverSpin(halfTurn(steerDegrees), halfTurn(spinDegrees));
}

const TrafficAIWheelScript::HalfTurn& TrafficAIWheelScript::steering(float steerAngle) {
    // Half the wheels are never steered: their turn about y is worked out once.
    if (steerAngle != steeredAt_ || !steeringKnown_) {
        steeredAt_ = steerAngle;
        steeringKnown_ = true;
        steering_ = halfTurn(steerAngle);
    }
    return steering_;
}

void TrafficAIWheelScript::turn(Transform& wheel, float rpm, float steerAngle, float dt) {
    wheel.rotate({dt * (rpm / 60 * 360), 0, 0});
    const glm::vec3 angles = wheel.localEulerAngles();
    wheel.setLocalEulerAngles({angles.x, steerAngle - angles.z, angles.z});
}

}  // namespace tv
