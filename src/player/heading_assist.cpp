#include "player/heading_assist.hpp"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "state/tags.hpp"

namespace tv {

GameObject* steerButtonObject(Scene& scene, SteerSide side) {
    return scene.findWithTag(side == SteerSide::Left ? tags::newleft : tags::right);
}

DrivingControl* steerButton(Scene& scene, SteerSide side) {
    GameObject* object = steerButtonObject(scene, side);
    return object ? object->getComponent<DrivingControl>() : nullptr;
}

bool isHeld(const Ref<DrivingControl>& control) {
    const DrivingControl* c = control.get();
    // Steering that way with the keys or a gamepad holds the button too (it lights up): the
    // assist must not pull against a player who steers without touching the screen.
    return c && (c->isPressed() || c->drivenByDevices());
}

void easeHeadingToward(Transform& transform, float targetHeading, float t) {
    const glm::vec3 angles = transform.eulerAngles();
    const float eased = lerpClamped(angles.y, targetHeading, t);
    // A car already on its heading is left untouched: writing the same rotation back would still
    // move its body in the physics world every frame.
    if (std::abs(eased - angles.y) < 1e-4f)
        return;
    transform.setEulerAngles({angles.x, eased, angles.z});
}

}  // namespace tv
