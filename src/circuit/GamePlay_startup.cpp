// The race's start-up: the parameters the menu stored, the route and the cars, the countdown,
// the panels, the progress counters and the two delayed calls.
#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "content/game_layers.hpp"
#include "level/RCCButtons.hpp"
#include "level/level_objects.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

// Seconds after start-up at which the rank labels begin to show.
constexpr float kLabelsAfter = 8;
// The driving buttons show through the first moments of the scene, then hide until "GO".
constexpr float kHideButtonsAfter = 0.01f;

}  // namespace

void GamePlay::start() {
    platform().device.stopBusyIndicator();
    setShown(LapInfoTxt, false);
    if (!Usecollision) {
        PhysicsWorld& physics = platform().physics;
        physics.ignoreLayerCollision(gameLayers::RaceOpponents, gameLayers::RacePlayer, true);
        physics.ignoreLayerCollision(gameLayers::RacePlayer, gameLayers::RaceTraffic, true);
    }
    if (RotateSkybox)
        currentSkybox = scene().look.skybox;
    setShown(RightArrow, false);
    setShown(LeftArrow, false);
    engine().setTimeScale(1);
    engine().setListenerVolume(1);
    SetValues();

    SelectRouteForRace();
    SpawnPlayerCar();
    SpawnAIVehicles();
    AICarControllable(false);
    PlayerVehcleControlable(false);
    if (UseTraffic)
        SpawnTrafficVehicles();

    startRoutine(StartRace());
    setShown(PauseBtn, true);
    setShown(LevelComplete, false);
    setShown(LevelFailed, false);
    setShown(LevelPaused, false);
    collectCounters();
    invoke(&GamePlay::EnablePositionLabels, kLabelsAfter);
    invoke(&GamePlay::HideDrivingButtons, kHideButtonsAfter);
}

void GamePlay::SetValues() {
    const PrefStore& store = platform().store;
    TotalAIVehcles = store.getInt(keys::TotalOpponents);
    SelectedTrackNo = store.getInt(keys::TrackNumber);
    // Any other value leaves the direction the scene set.
    const int reverse = store.getInt(keys::Reverse);
    if (reverse == 0)
        UseReverseTrack = false;
    else if (reverse == 1)
        UseReverseTrack = true;
    topspeed = static_cast<float>(store.getInt(keys::MaxSpeed));
    maxtorque = static_cast<float>(store.getInt(keys::MaxTourque));
    Traffictopspeed = static_cast<float>(store.getInt(keys::AiMaxSpeed));
    rivalDriving = tv::rivalDriving(store.getInt(keys::CurrentLevel));
}

void GamePlay::collectCounters() {
    CarPositioningScript.clear();
    for (CarPositioning* counter : scene().findObjectsOfType<CarPositioning>())
        CarPositioningScript.emplace_back(counter);
    Carpositions.assign(static_cast<std::size_t>(std::max(TotalAIVehcles, 0) + 1), Ref<GameObject>());
}

void GamePlay::HideDrivingButtons() {
    RCCButtons::hide(engine());
}

void GamePlay::EnablePositionLabels() {
    calculatePositions = true;
}

}  // namespace tv
