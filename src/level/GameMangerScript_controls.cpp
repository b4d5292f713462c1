// The player's steering scheme, the car locked during the countdown, and the driving buttons
// hidden until it ends.
#include "level/GameMangerScript.hpp"
#include "level/RCCButtons.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void GameMangerScript::CheckControlls() {
    GameObject* car = CurrentPlayerVehicle.get();
    VehicleController* controller = car ? car->getComponent<VehicleController>() : nullptr;
    // 0 (or never written) buttons, 1 steering wheel, 2 tilt; any other value changes nothing.
    if (controller)
        controller->applyControlScheme(platform().store.getInt(keys::Controls));
}

void GameMangerScript::PlayerVehcleControlable(bool carControl) {
    if (VehicleController* controller = PlayerCarrrrr.get())
        controller->canControl = carControl;
}

void GameMangerScript::RCCBtns() {
    RCCButtons::hide(engine());
}

}  // namespace tv
