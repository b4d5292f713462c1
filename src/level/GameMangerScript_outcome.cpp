// A level's running score and its two outcomes: completion pays the score and records progress,
// failure pays nothing; both show their panel and freeze the game 1.1 s later.
#include <cmath>

#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "level/score_rate.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

std::string firstAttemptKey(int modeLevel) {
    return keys::FirstAttempt + std::to_string(modeLevel);
}

}  // namespace

void GameMangerScript::runningScore() {
    if (!LevelCompleteCallOnce || !StartScore)
        return;
    const VehicleController* car = PlayerCarrrrr.get();
    if (!car)
        return;
    const float rate = scoreRate(car->speed());
    if (rate == 0)
        return;
    CurrentScore += time().deltaTime * rate;
    // The text changes only when the whole number does: a new string is laid out again.
    const auto shown = static_cast<long long>(std::trunc(CurrentScore));
    if (shown != shownScore_) {
        showText(ScoreText, std::to_string(shown));
        shownScore_ = shown;
    }
}

void GameMangerScript::LevelCompletecall() {
    if (isShown(LevelFailed) || !LevelCompleteCallOnce)
        return;
    showOutcome(true);
    payScore();
    LevelCompleteCallOnce = false;
    if (UnlockLevel)
        if (const std::optional<GameMode> mode = sendOutcomeEvents("_clear_1stattempt", "_clear_overall"))
            recordUnlock(platform().store, *mode, levelNus());
    sendLevelEvent("level_complete_");
    platform().analytics.customEvent("LevelCompleteScreen");
}

void GameMangerScript::showOutcome(bool completed) {
    BannerAdsShow();
    setShown(LevelPaused, false);
    setShown(LevelComplete, completed);
    setShown(LevelFailed, !completed);
    invoke(&GameMangerScript::DeleyCall, 1.1f);  // the game freezes behind the panel
    engine().setListenerVolume(0);
    setShown(DireactionText, false);
}

void GameMangerScript::payScore() {
    PrefStore& store = platform().store;
    const int score = roundHalfToEven(CurrentScore);
    store.setInt(keys::GameScore, score);
    store.setInt(keys::TotalScore, store.getInt(keys::TotalScore) + score);
    showText(CurrentScoreText, std::to_string(score));
    showText(TotalScoreText, std::to_string(store.getInt(keys::TotalScore)));
    store.setInt(keys::CompleteScore, score);
}

std::optional<GameMode> GameMangerScript::sendOutcomeEvents(const char* firstSuffix,
                                                            const char* overallSuffix) {
    PrefStore& store = platform().store;
    const std::optional<GameMode> mode = activeMode(store);
    if (!mode)
        return mode;
    const int level = levelNus();
    // The first-attempt flag carries no mode: levels with the same number share it, won or lost.
    const std::string first = firstAttemptKey(modeLevelNumber(*mode, level));
    if (store.getInt(first) == 0) {
        platform().analytics.designEvent(modeEventName(*mode, level, firstSuffix));
        store.setInt(first, 1);
    }
    platform().analytics.designEvent(modeEventName(*mode, level, overallSuffix));
    return mode;
}

void GameMangerScript::LevelFailedcall() {
    if (isShown(LevelComplete) || !LevelFailedCallOnce)
        return;
    showOutcome(false);
    LevelFailedCallOnce = false;
    sendLevelEvent("level_failed_");
    sendOutcomeEvents("_fail_1stattempt", "_fail_overall");
}

void GameMangerScript::DeleyCall() {
    engine().setTimeScale(0);
}

}  // namespace tv
