#include "platform/vehicle/cockpit_steering_wheel.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {

CockpitSteeringWheel::CockpitSteeringWheel(VehicleController* car, float tilt)
    : car_(car), tilt_(tilt), tilted_(eulerToQuat({tilt, 0, 0})) {}

glm::quat CockpitSteeringWheel::poseAt(float turn) const {
    // Euler angles apply z, then x, then y: with no turn about y that is the tilt over the turn
    // about z, and the rim's turn alone needs working out each time it changes.
    return tilted_ * glm::angleAxis(glm::radians(turn), glm::vec3(0, 0, 1));
}

void CockpitSteeringWheel::start() {
    part_ = gameObject().getComponentInChildren<MeshRenderer>();
}

void CockpitSteeringWheel::lateUpdate() {
    // Turning the rim is for the eye alone: while its parts are not drawn it waits, and the next
    // frame after a renderer takes them in turns it (the turn last written stays as it was).
    if (part_ && !part_->drawn())
        return;
    const VehicleController* car = car_.get();
    if (!car)
        return;
    // Turning right turns the rim clockwise as the driver sees it: negative about the wheel's z,
    // which points away from the driver. A wheel held still is not written again.
    const float turn = -car->steering() * turnAtFullLock;
    if (turn == shownTurn_)
        return;
    shownTurn_ = turn;
    transform().setLocalRotation(poseAt(turn));
}

}  // namespace tv
