// The race pickers, the level lists and the level start behind the loading bar.
#include <array>

#include "circuit/MainMenuManager.hpp"
#include "circuit/circuit_levels.hpp"
#include "circuit/race_track.hpp"
#include "level/level_objects.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

constexpr int kFewestOpponents = 2;
constexpr float kLoadingStep = 0.07f;  // seconds between steps of the loading bar
constexpr float kLoadingFull = 100;    // the bar's value at which the race may open
constexpr const char* kReverseOn = "Reverse ON";
constexpr const char* kReverseOff = "Reverse OFF";

// Opens slots first..last of one level list: the button shown, its lock cover hidden.
void openSlots(std::vector<Ref<GameObject>>& buttons, std::vector<Ref<GameObject>>& locks, int last) {
    // Slot 0 is never touched: level 1 of the easy lists is open in the scene from the start, and
    // the other lists leave it empty.
    for (int slot = 1; slot <= last; ++slot) {
        const auto i = static_cast<std::size_t>(slot);
        if (i < buttons.size())
            setShown(buttons[i], true);
        if (i < locks.size())
            setShown(locks[i], false);
    }
}

}  // namespace

void MainMenuManager::showPickers() {
    showText(NoOfCar, std::to_string(AiCars));
    showText(NoOfTracksText, std::to_string(TrackNO));
    keepCircuitsForward();
}

void MainMenuManager::AiVehicleIncrease() {
    if (AiCars >= static_cast<int>(AIVehicles.size()) - 2)
        return;
    AiCars += 1;
    showText(NoOfCar, std::to_string(AiCars));
    platform().store.setInt(keys::TotalOpponents, AiCars);
}

void MainMenuManager::AiVehicleDecrease() {
    if (AiCars <= kFewestOpponents)
        return;
    AiCars -= 1;
    showText(NoOfCar, std::to_string(AiCars));
    platform().store.setInt(keys::TotalOpponents, AiCars);
}

void MainMenuManager::TrackNoIncrease() {
    if (TrackNO >= TotalTracks)
        return;
    TrackNO += 1;
    showText(NoOfTracksText, std::to_string(TrackNO));
    platform().store.setInt(keys::TrackNumber, TrackNO);
    keepCircuitsForward();
}

void MainMenuManager::TrackNoDecrease() {
    if (TrackNO <= 1)
        return;
    TrackNO -= 1;
    showText(NoOfTracksText, std::to_string(TrackNO));
    platform().store.setInt(keys::TrackNumber, TrackNO);
    keepCircuitsForward();
}

void MainMenuManager::SelectTrack(int TrackNo) {
    platform().store.setInt(keys::TrackNumber, TrackNo);
    if (isLapCircuit(TrackNo) && platform().store.getInt(keys::Reverse) == 1)
        setDirection(true);
}

void MainMenuManager::ReverseButton() {
    setDirection(!ReverseBtn);
}

void MainMenuManager::setDirection(bool normal) {
    // The toggle's state reads the other way round from its stored value: on is the normal way.
    ReverseBtn = normal;
    showText(ReversButtonText, normal ? kReverseOn : kReverseOff);
    platform().store.setInt(keys::Reverse, normal ? 0 : 1);
}

void MainMenuManager::keepCircuitsForward() {
    const bool circuit = isLapCircuit(TrackNO);
    if (circuit && (!ReverseBtn || platform().store.getInt(keys::Reverse) != 0))
        setDirection(true);
    if (GameObject* label = ReversButtonText ? &ReversButtonText->gameObject() : nullptr)
        if (auto* toggle = label->getComponentInParent<Button>())
            toggle->setInteractable(!circuit);
}

void MainMenuManager::SETLevelValues(PrefStore& store, int level) {
    if (const std::optional<RaceParameters> values = shortTableValues(level))
        storeRaceParameters(store, *values);
}

void MainMenuManager::setLevelValues(int level) {
    if (const std::optional<RaceParameters> values = fullTableValues(level))
        storeRaceParameters(platform().store, *values);
}

void MainMenuManager::LoadLevel(int level) {
    if (loading())
        return;  // a second press would start a second load behind the first
    setShown(LoadingImage, true);
    // Every level of the six lists has its own race, from the full table.
    setLevelValues(level);
    platform().store.setInt(keys::CurrentLevel, level);
    beginLoading();
}

void MainMenuManager::QuickRace() {
    if (loading())
        return;
    // The pickers' race with the engines of the first level raced on the same track; level 0 is
    // in no list, so a win opens nothing.
    PrefStore& store = platform().store;
    RaceParameters race = easiestLevelOnTrack(TrackNO).value_or(RaceParameters{TrackNO, 0, 0, 140, 6500, 30});
    race.track = TrackNO;
    race.reverse = ReverseBtn || isLapCircuit(TrackNO) ? 0 : 1;
    race.opponents = AiCars;
    storeRaceParameters(store, race);
    store.setInt(keys::CurrentLevel, 0);
    setShown(LoadingImage, true);
    beginLoading();
}

void MainMenuManager::beginLoading() {
    async = engine().loadSceneAsync(scenes::MyScene);
    if (!async) {
        setShown(LoadingImage, false);  // the engine has said why; the menu stays as it is
        return;
    }
    async->allowSceneActivation = false;
    AdvanceLoading();  // the first step at once
    invokeRepeating(&MainMenuManager::AdvanceLoading, kLoadingStep, kLoadingStep);
}

void MainMenuManager::AdvanceLoading() {
    Slider* bar = ProgressSlider.get();
    if (!bar)
        return;
    bar->setValue(bar->value() + 1);
    showText(LoadingText, std::to_string(static_cast<int>(bar->value())) + "%");
    if (bar->value() == kLoadingFull && async)
        async->allowSceneActivation = true;
}

void MainMenuManager::CheckUnlockLevels() {
    const PrefStore& store = platform().store;
    // The easy lists hold level n in slot n - 1, the others level n in slot n.
    openSlots(LevelButtons, LockButtons, store.getInt(keys::UnlockedEasyModeLevels) - 1);
    openSlots(RallyLevelButtons, RallyLockBuutons, store.getInt(keys::UnlockedEasyModeRallyLevels) - 1);
    openSlots(MediumLevelButtons, MediumLockButtons, store.getInt(keys::UnlockedMediumModeLevels));
    openSlots(MeduimRallyLevelButtons, MediumRallyLockBuutons,
              store.getInt(keys::UnlockedMediumModeRallyLevels));
    openSlots(HardLevelButtons, HardLockButtons, store.getInt(keys::UnlockedHardModeLevels));
    openSlots(HardRallyLevelButtons, HardRallyLockBuutons, store.getInt(keys::UnlockedHardRallyLevels));
}

void MainMenuManager::LoadScene(const std::string& SceneName) {
    engine().loadScene(SceneName);
}

}  // namespace tv
