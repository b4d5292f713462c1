/*
 * Publishes the menu's fields and handlers by name and brings the menu screen into its first
 * state. describe only hands member pointers to the type builder, so it works on the class and not
 * on a particular menu. start works on one menu: it passes the stored settings to the settings
 * helpers, selects the menu camera and has showPickers write the labels from the object's own
 * fields. The garage car and the level buttons are left alone here; the car waits for a garage
 * method and the buttons for CheckUnlockLevels.
 */
#include "circuit/MainMenuManager.hpp"

#include "level/level_objects.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "state/pref_keys.hpp"

namespace tv {

// A member added to the class stays unregistered until it gets a line here. The names are plain
// strings, so the compiler does not notice when one no longer matches its member.
void MainMenuManager::describe(TypeBuilder<MainMenuManager>& t) {
    using M = MainMenuManager;
    // Each member pointer carries its field's type, which lets one chain of calls take numbers,
    // flags, references and lists alike.
    t.field("PlayerVehicles", &M::PlayerVehicles)
        .field("AIVehicles", &M::AIVehicles)
        .field("SpawnObject", &M::SpawnObject)
        .field("spawnpostion", &M::spawnpostion)
        .field("TotalTracks", &M::TotalTracks)
        .field("NoOfCar", &M::NoOfCar)
        .field("ReversButtonText", &M::ReversButtonText)
        .field("NoOfTracksText", &M::NoOfTracksText)
        .field("currentVehicle", &M::currentVehicle)
        .field("AiCars", &M::AiCars)
        .field("TrackNO", &M::TrackNO)
        .field("ReverseBtn", &M::ReverseBtn)
        .field("SoundOnButton", &M::SoundOnButton)
        .field("SoundOffButton", &M::SoundOffButton)
        .field("VibrationOnButton", &M::VibrationOnButton)
        .field("VibrationOffButton", &M::VibrationOffButton)
        .field("Sound", &M::Sound)
        .field("Vibration", &M::Vibration)
        .field("SteerControlButton", &M::SteerControlButton)
        .field("ButtonControlButton", &M::ButtonControlButton)
        .field("TiltControlButton", &M::TiltControlButton)
        .field("LevelButtons", &M::LevelButtons)
        .field("LockButtons", &M::LockButtons)
        .field("RallyLevelButtons", &M::RallyLevelButtons)
        .field("RallyLockBuutons", &M::RallyLockBuutons)
        .field("MediumLevelButtons", &M::MediumLevelButtons)
        .field("MediumLockButtons", &M::MediumLockButtons)
        .field("MeduimRallyLevelButtons", &M::MeduimRallyLevelButtons)
        .field("MediumRallyLockBuutons", &M::MediumRallyLockBuutons)
        .field("HardLevelButtons", &M::HardLevelButtons)
        .field("HardLockButtons", &M::HardLockButtons)
        .field("HardRallyLevelButtons", &M::HardRallyLevelButtons)
        .field("HardRallyLockBuutons", &M::HardRallyLockBuutons)
        .field("source", &M::source)
        .field("Backsource", &M::Backsource)
        .field("MenuSound", &M::MenuSound)
        .field("quitConfirmWindow", &M::quitConfirmWindow)
        .field("Next", &M::Next)
        .field("Pre", &M::Pre)
        .field("Play", &M::Play)
        .field("Back", &M::Back)
        .field("Garage", &M::Garage)
        .field("SpawnPosition", &M::SpawnPosition)
        .field("LoadingImage", &M::LoadingImage)
        .field("CarLockBtn", &M::CarLockBtn)
        .field("ProgressSlider", &M::ProgressSlider)
        .field("LoadingText", &M::LoadingText)
        .field("MainCamera", &M::MainCamera)
        .field("GarageCamera", &M::GarageCamera);
    // The load handle itself is not registered as a field. Its name is tied to loading() instead,
    // which yields true while async holds a load and false while it is empty.
    t.reading("async", &M::loading);

    // SETLevelValues is left out; it differs from the registered setLevelValues only in letter
    // case, and LoadLevel uses the registered one. AdvanceLoading is listed here but is also
    // called by beginLoading and its repeating timer.
    t.op("NextCar", &M::NextCar)
        .op("PreviousCar", &M::PreviousCar)
        .op("SelectCar", &M::SelectCar)
        .op("ActivateGarageObjects", &M::ActivateGarageObjects)
        .op("DeActivateGarageObjects", &M::DeActivateGarageObjects)
        .op("ActivateSpawnPosition", &M::ActivateSpawnPosition)
        .op("DeactivateSpawnPosition", &M::DeactivateSpawnPosition)
        .op("BackBtn", &M::BackBtn)
        .op("PlayBtn", &M::PlayBtn)
        .op("AiVehicleIncrease", &M::AiVehicleIncrease)
        .op("AiVehicleDecrease", &M::AiVehicleDecrease)
        .op("TrackNoIncrease", &M::TrackNoIncrease)
        .op("TrackNoDecrease", &M::TrackNoDecrease)
        .op("SelectTrack", &M::SelectTrack)
        .op("ReverseButton", &M::ReverseButton)
        .op("LoadLevel", &M::LoadLevel)
        .op("setLevelValues", &M::setLevelValues)
        .op("QuickRace", &M::QuickRace)
        .op("AdvanceLoading", &M::AdvanceLoading)
        .op("CheckUnlockLevels", &M::CheckUnlockLevels)
        .op("LoadScene", &M::LoadScene)
        .op("ButtonControlsBtn", &M::ButtonControlsBtn)
        .op("SteerControlsBtn", &M::SteerControlsBtn)
        .op("TiltControlsBtn", &M::TiltControlsBtn)
        .op("SoundButton", &M::SoundButton)
        .op("VibrationButton", &M::VibrationButton)
        .op("ActivatePanel", &M::ActivatePanel)
        .op("OptionBtn", &M::OptionBtn)
        .op("DeActivatePanel", &M::DeActivatePanel)
        .op("ActivateGarage", &M::ActivateGarage)
        .op("DeactivateGarage", &M::DeactivateGarage)
        .op("Playsound", &M::Playsound)
        .op("BackBtnSound", &M::BackBtnSound)
        .op("ShareBtn", &M::ShareBtn)
        .op("FBBtn", &M::FBBtn)
        .op("MoreBtn", &M::MoreBtn)
        .op("CancelQuit", &M::CancelQuit)
        .op("Button_QuitConfirm", &M::Button_QuitConfirm);
}

// Does not read the stored car choice: currentVehicle keeps its field value, and no car is put on
// the stand yet.
void MainMenuManager::start() {
    // A race left behind a frozen result panel may have left the game frozen.
    engine().setTimeScale(1);
    const PrefStore& store = platform().store;
    // Stored 0 means on and 1 means off. With any other number showSound is not called, so the
    // sound buttons stay as the scene has them.
    const int sound = store.getInt(keys::SoundControl);
    if (sound == 0 || sound == 1)
        showSound(sound == 0);
    // Coded like sound: 0 calls showVibration(true), 1 calls showVibration(false), and a 2 would
    // call neither.
    const int vibration = store.getInt(keys::VibrationControl);
    if (vibration == 0 || vibration == 1)
        showVibration(vibration == 0);
    tintControls(store.getInt(keys::Controls));
    // One camera on, the other off. ActivateGarageObjects swaps the pair and SelectCar swaps it
    // back.
    setShown(MainCamera, true);
    setShown(GarageCamera, false);
    // The pickers start at 2 opponents, track 1 and no direction chosen; the stored race keeps its
    // values until a picker or a level start writes them.
    showPickers();
}

}  // namespace tv
