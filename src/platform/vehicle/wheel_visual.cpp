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
    transform().setPositionAndRotation(position, rotation);
}

}  // namespace tv
