#include "traffic/TrafficAIWheelScript.hpp"

namespace tv {

void TrafficAIWheelScript::describe(TypeBuilder<TrafficAIWheelScript>& t) {
    t.field("mywheelCollider", &TrafficAIWheelScript::mywheelCollider);
}

void TrafficAIWheelScript::lateUpdate() {
    if (const WheelCollider* wheel = mywheelCollider.get())
        turn(transform(), wheel->rpm(), wheel->steerAngle, time().deltaTime);
}

void TrafficAIWheelScript::turn(Transform& wheel, float rpm, float steerAngle, float dt) {
    wheel.rotate({dt * (rpm / 60 * 360), 0, 0});
    const glm::vec3 angles = wheel.localEulerAngles();
    wheel.setLocalEulerAngles({angles.x, steerAngle - angles.z, angles.z});
}

}  // namespace tv
