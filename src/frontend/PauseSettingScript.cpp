/*
 * Connects the pause panel's buttons to the stored settings. At start the sound and vibration
 * settings are read into two flags; a press then flips its flag, swaps the on and off buttons and
 * writes the setting back. The three scheme buttons share one path that tints, stores and passes
 * the scheme to the car.
 */
#include "frontend/PauseSettingScript.hpp"

#include "frontend/ui_switches.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/pref_keys.hpp"

namespace tv {

using frontend::setShown;

void PauseSettingScript::start() {
    ManagerScript = scene().findObjectOfType<GameMangerScript>();
    BackGroundMusic = scene().findObjectOfType<BackgroundMusic>();
    const PrefStore& store = platform().store;
    // Any stored value but 0 counts as off here.
    Sound = store.getInt(keys::SoundControl) == 0;
    setShown(SoundOnButton.get(), Sound);
    setShown(SoundOffButton.get(), !Sound);
    Vibration = store.getInt(keys::VibrationControl) == 0;
    setShown(VibrationOnButton.get(), Vibration);
    setShown(VibrationOffButton.get(), !Vibration);
}

// The car is looked up on each call, so one the controller sets after start is still found.
VehicleController* PauseSettingScript::runningCar() const {
    const GameMangerScript* controller = ManagerScript.get();
    return controller ? controller->PlayerCarrrrr.get() : nullptr;
}

// The panel stays open; the car already driving changes scheme at once.
void PauseSettingScript::chooseControls(int mode) {
    frontend::tintControlButtons(mode, ButtonControlButton.get(), SteerControlButton.get(),
                                 TiltControlButton.get());
    // Stored even when no car is running. The tint ignores a mode outside 0 to 2 but the store
    // does not, so callers must pass 0, 1 or 2.
    platform().store.setInt(keys::Controls, mode);
    if (VehicleController* car = runningCar())
        car->applyControlScheme(mode);
}

void PauseSettingScript::ButtonControlsBtn() {
    chooseControls(0);
}

void PauseSettingScript::SteerControlsBtn() {
    chooseControls(1);
}

void PauseSettingScript::TiltControlsBtn() {
    chooseControls(2);
}

void PauseSettingScript::SoundButton() {
    Sound = !Sound;
    setShown(SoundOnButton.get(), Sound);
    setShown(SoundOffButton.get(), !Sound);
    if (BackgroundMusic* music = BackGroundMusic.get())
        if (AudioSource* source = music->A1.get()) {
            if (Sound)
                source->play();
            else
                source->pause();
        }
    // The stored number is the reverse of the flag: Sound true writes 0, which start reads back as
    // on.
    platform().store.setInt(keys::SoundControl, Sound ? 0 : 1);
}

void PauseSettingScript::VibrationButton() {
    Vibration = !Vibration;
    setShown(VibrationOnButton.get(), Vibration);
    setShown(VibrationOffButton.get(), !Vibration);
    platform().store.setInt(keys::VibrationControl, Vibration ? 0 : 1);
}

}  // namespace tv
