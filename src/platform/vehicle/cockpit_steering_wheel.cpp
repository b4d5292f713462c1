#include "platform/vehicle/cockpit_steering_wheel.hpp"

#include "platform/core/game_object.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {

void CockpitSteeringWheel::lateUpdate() {
    const VehicleController* car = car_.get();
    if (!car)
        return;
    // Turning right turns the rim clockwise as the driver sees it: negative about the wheel's z,
    // which points away from the driver. A wheel held still is not written again.
    const float turn = -car->steering() * turnAtFullLock;
    if (turn == shownTurn_)
        return;
    shownTurn_ = turn;
    transform().setLocalEulerAngles({tilt_, 0, turn});
}

}  // namespace tv
