#include "scenes/speed_readout.hpp"

#include <cmath>
#include <string>

#include "content/player_car.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {

void SpeedReadout::update() {
    // A level creates its car as it loads: the readout takes the player's car once it is there.
    if (!car && !lookedForCar_) {
        car = playerCarOf(scene());
        lookedForCar_ = true;
    }
    const VehicleController* driven = car.get();
    if (!driven)
        return;
    const CarSnapshot now = driven->snapshot();
    const int speed = static_cast<int>(std::lround(now.speed));
    // Texts change only when the number does: a new string lays its glyphs out again.
    if (speedText && speed != shownSpeed_) {
        speedText->setText(std::to_string(speed) + " km/h");
        shownSpeed_ = speed;
    }
    const int gear = speed == 0 ? 0 : now.gear;
    if (gearText && gear != shownGear_) {
        gearText->setText(gear < 0 ? "R" : gear == 0 ? "N" : std::to_string(gear));
        shownGear_ = gear;
    }
}

}  // namespace tv
