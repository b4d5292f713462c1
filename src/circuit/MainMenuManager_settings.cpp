// Sound, vibration and the steering control, the panels the menu's buttons open and close, its
// sounds, links and the quit dialog.
#include "circuit/MainMenuManager.hpp"
#include "level/level_objects.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

// The chosen steering control is tinted this colour, the other two white.
constexpr Color kChosen = colors::kRed;
// The colour is multiplied into the image, so white shows the button's own artwork unchanged.
constexpr Color kNotChosen = colors::kWhite;

// An empty image reference is skipped, so a menu lacking one of the buttons still tints the
// others.
void tint(const Ref<Image>& image, bool chosen) {
    if (Image* i = image.get())
        i->setColor(chosen ? kChosen : kNotChosen);
}

// A null object is skipped, so the panel and garage handlers below pass their argument on
// unchecked.
void show(GameObject* object, bool shown) {
    if (object)
        object->setActive(shown);
}

}  // namespace

// Exactly one button ends up red: with controls at 1 the steer button is red and the other two
// white. A number such as 3 would match no button and turn all three white, hence the early
// return.
void MainMenuManager::tintControls(int controls) {
    // Other stored values leave the tints as they are.
    if (controls < 0 || controls > 2)
        return;
    tint(ButtonControlButton, controls == 0);
    tint(SteerControlButton, controls == 1);
    tint(TiltControlButton, controls == 2);
}

// The number is stored before tintControls checks its range, so callers must pass 0, 1 or 2 in the
// order used there.
void MainMenuManager::storeControls(int controls) {
    platform().store.setInt(keys::Controls, controls);
    tintControls(controls);
}

void MainMenuManager::ButtonControlsBtn() {
    storeControls(0);
}

void MainMenuManager::SteerControlsBtn() {
    storeControls(1);
}

void MainMenuManager::TiltControlsBtn() {
    storeControls(2);
}

// Keeps the two buttons, the menu sound and the Sound flag in step. It writes nothing to the
// store; SoundButton does that.
void MainMenuManager::showSound(bool on) {
    setShown(SoundOnButton, on);
    setShown(SoundOffButton, !on);
    setShown(MenuSound, on);
    Sound = on;
}

void MainMenuManager::showVibration(bool on) {
    setShown(VibrationOnButton, on);
    setShown(VibrationOffButton, !on);
    Vibration = on;
}

void MainMenuManager::SoundButton() {
    showSound(!Sound);
    // The stored value is inverted: 0 means on and 1 means off. showSound has already flipped
    // Sound, so switching the sound off stores 1.
    platform().store.setInt(keys::SoundControl, Sound ? 0 : 1);
}

void MainMenuManager::VibrationButton() {
    showVibration(!Vibration);
    // Uses the same inverted form as the sound setting, and is likewise read after the flip.
    platform().store.setInt(keys::VibrationControl, Vibration ? 0 : 1);
}

void MainMenuManager::ActivatePanel(GameObject* Panel) {
    show(Panel, true);
}

void MainMenuManager::OptionBtn(GameObject* Panel) {
    show(Panel, true);
}

void MainMenuManager::DeActivatePanel(GameObject* Panel) {
    show(Panel, false);
}

void MainMenuManager::ActivateGarage(GameObject* Garage) {
    show(Garage, true);
}

void MainMenuManager::DeactivateGarage(GameObject* Garage) {
    show(Garage, false);
}

void MainMenuManager::Playsound() {
    if (AudioSource* click = source.get())
        click->play();
}

void MainMenuManager::BackBtnSound() {
    if (AudioSource* back = Backsource.get())
        back->play();
}

void MainMenuManager::ShareBtn() {
    const LinkSettings& links = platform().device.links();
    platform().device.openLink(links.webShareUrl(links.storePageLink));
}

void MainMenuManager::FBBtn() {
    ShareBtn();
}

void MainMenuManager::MoreBtn() {
    platform().device.openLink(platform().device.links().makerStorePage);
}

void MainMenuManager::CancelQuit() {
    setShown(quitConfirmWindow, false);
}

void MainMenuManager::Button_QuitConfirm() {
    platform().device.quit();
}

}  // namespace tv
