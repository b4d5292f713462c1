// The race's two outcomes. Whichever comes first stands: each is ignored once the other's panel
// is up. A win writes the progress of the level played.
#include "circuit/GamePlay.hpp"
#include "circuit/circuit_levels.hpp"
#include "level/level_objects.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

constexpr float kFreezeAfter = 1;  // seconds between the result and the frozen race

}  // namespace

void GamePlay::showResult(const Ref<GameObject>& shown, const Ref<GameObject>& hidden) {
    setShown(hidden, false);
    setShown(shown, true);
    setShown(PauseBtn, false);
    setShown(Camraoption, false);
    setShown(LevelPaused, false);
    invoke(&GamePlay::Delay, kFreezeAfter);
    engine().setListenerVolume(0);
}

void GamePlay::MissionComplete() {
    if (isShown(LevelFailed))
        return;
    showResult(LevelComplete, LevelFailed);
    LevelClearAd = false;
    if (!UnlockLevel)
        return;
    PrefStore& store = platform().store;
    recordCircuitWin(store, store.getInt(keys::CurrentLevel));
}

void GamePlay::MissionFailed() {
    if (isShown(LevelComplete))
        return;
    showResult(LevelFailed, LevelComplete);
    MissionFailedAd = false;
}

void GamePlay::Delay() {
    engine().setTimeScale(0);
}

}  // namespace tv
