#include "platform/vehicle/cockpit_steering_wheel.hpp"

#include "platform/core/game_object.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {

void CockpitSteeringWheel::lateUpdate() {
    const VehicleController* car = car_.get();
    if (!car)
        return;
    // Turning right turns the rim clockwise as the driver sees it: negative about the wheel's z,
    // which points away from the driver.
    transform().setLocalEulerAngles({tilt_, 0, -car->steering() * turnAtFullLock});
}

}  // namespace tv
