// The menu's settings panel: control scheme, sound and vibration. The two switches store 0 for on.
#include "frontend/MenuManagerScippt.hpp"
#include "frontend/ui_switches.hpp"
#include "platform/surface/platform.hpp"
#include "state/pref_keys.hpp"

namespace tv {

using frontend::setShown;

namespace {

constexpr int kSwitchOn = 0;
constexpr int kSwitchOff = 1;

}  // namespace

void MenuManagerScippt::checkcontrols() {
    const PrefStore& store = platform().store;
    frontend::tintControlButtons(store.getInt(keys::Controls), ButtonControlButton.get(),
                                 SteerControlButton.get(), TiltControlButton.get());
    // Values other than 0 and 1 leave what the scene shows.
    const int sound = store.getInt(keys::SoundControl);
    if (sound == kSwitchOn || sound == kSwitchOff) {
        Sound = sound == kSwitchOn;
        setShown(SoundOnButton.get(), Sound);
        setShown(SoundOffButton.get(), !Sound);
        setShown(MainMenuSound.get(), Sound);
    }
    const int vibration = store.getInt(keys::VibrationControl);
    if (vibration == kSwitchOn || vibration == kSwitchOff) {
        Vibration = vibration == kSwitchOn;
        setShown(VibrationOnButton.get(), Vibration);
        setShown(VibrationOffButton.get(), !Vibration);
    }
}

// The first press of a control button chooses its scheme; the next press of the same button
// chooses it again and closes the panel. Each button counts on its own.
void MenuManagerScippt::chooseControls(int mode, int& counter) {
    frontend::tintControlButtons(mode, ButtonControlButton.get(), SteerControlButton.get(),
                                 TiltControlButton.get());
    platform().store.setInt(keys::Controls, mode);
    if (counter == 1)
        BackFunction();
    else
        counter = 1;
}

void MenuManagerScippt::ButtonControlsBtn() {
    chooseControls(0, pressBCB2nd);
}

void MenuManagerScippt::SteerControlsBtn() {
    chooseControls(1, pressSCB2nd);
}

void MenuManagerScippt::TiltControlsBtn() {
    chooseControls(2, pressTCB2nd);
}

void MenuManagerScippt::BackFunction() {
    setShown(menuPanel.get(), true);
    setShown(OptionPanel.get(), false);
    Playsound();
    pressBCB2nd = 0;
    pressSCB2nd = 0;
    pressTCB2nd = 0;
}

void MenuManagerScippt::SoundButton() {
    Sound = !Sound;
    setShown(SoundOnButton.get(), Sound);
    setShown(SoundOffButton.get(), !Sound);
    setShown(MainMenuSound.get(), Sound);
    platform().store.setInt(keys::SoundControl, Sound ? kSwitchOn : kSwitchOff);
}

void MenuManagerScippt::VibrationButton() {
    Vibration = !Vibration;
    setShown(VibrationOnButton.get(), Vibration);
    setShown(VibrationOffButton.get(), !Vibration);
    platform().store.setInt(keys::VibrationControl, Vibration ? kSwitchOn : kSwitchOff);
}

}  // namespace tv
