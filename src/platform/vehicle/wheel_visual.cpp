#include "platform/vehicle/wheel_visual.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace tv {

void WheelVisual::lateUpdate() {
    WheelCollider* wheel = wheel_.get();
    if (!wheel)
        return;
    glm::vec3 position;
    glm::quat rotation;
    wheel->getWorldPose(position, rotation);
    if (mirrored_)
        rotation = rotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    // A wheel at rest (a parked car asleep, a frame without a physics step) is already drawn
    // where it is, unless something moved the drawn wheel or its car since.
    Transform& t = transform();
    if (placed_ && position == placedPosition_ && rotation == placedRotation_ &&
        t.changeCount() == placedChange_)
        return;
    t.setPositionAndRotation(position, rotation);
    placed_ = true;
    placedPosition_ = position;
    placedRotation_ = rotation;
    placedChange_ = t.changeCount();
}

}  // namespace tv
