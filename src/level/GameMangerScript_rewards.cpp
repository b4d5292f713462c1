// The three rewarded offers: extra hits, extra time and double coins, asked for and answered
// through the store's two mailboxes.
#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "platform/ui/text.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

constexpr int kRewardHits = 1;
constexpr int kRewardTime = 2;
constexpr int kRewardDoubleCoins = 3;
constexpr float kExtraTimeSeconds = 15;
constexpr int kExtraHits = 2;

}  // namespace

void GameMangerScript::LevelGetHitscall() {
    showOffer(GetHitsPanel.get());
}

void GameMangerScript::LevelGetExtraTimecall() {
    showOffer(GetExtraTimePanel.get());
}

void GameMangerScript::showOffer(GameObject* panel) {
    // The callers repeat every frame the condition holds; an offer on screen stays as it is.
    if (!panel || panel->activeSelf())
        return;
    panel->setActive(true);
    setShown(LevelPaused, false);
    setShown(LevelComplete, false);
    setShown(LevelFailed, false);
    invoke(&GameMangerScript::DeleyCall, 1.1f);
    engine().setListenerVolume(0);
}

void GameMangerScript::requestReward(int reward) {
    // Without adverts the accept buttons do nothing.
    if (platform().store.getInt(keys::playServicescheck) != 1)
        return;
    RewardCounter = reward;  // noted before the request, so the answer knows what it grants
    platform().store.setInt(keys::RewardAdCallDB, 1);
}

void GameMangerScript::RewardBtnYes() {
    requestReward(kRewardHits);
}

void GameMangerScript::RewardTBtnYes() {
    requestReward(kRewardTime);
}

void GameMangerScript::DuobleCoins() {
    requestReward(kRewardDoubleCoins);
}

void GameMangerScript::RewardBtnNo() {
    RewardCounter = 0;
    LevelFailedcall();
}

void GameMangerScript::pollReward() {
    PrefStore& store = platform().store;
    const int answer = store.getInt(keys::RewardWacthed);
    if (answer == kRewardEarned) {
        grantReward();
        store.setInt(keys::RewardWacthed, kRewardNone);
    } else if (answer == kRewardNotEarned) {
        LevelFailedcall();
        RewardCounter = 0;
        store.setInt(keys::RewardWacthed, kRewardNone);
    }
}

void GameMangerScript::grantReward() {
    PrefStore& store = platform().store;
    switch (RewardCounter) {
        case kRewardDoubleCoins: {
            store.setInt(keys::DoubleScore, store.getInt(keys::CompleteScore));
            showText(CurrentScoreText,
                     std::to_string(store.getInt(keys::DoubleScore) + store.getInt(keys::CompleteScore)));
            store.setInt(keys::TotalScore, store.getInt(keys::TotalScore) + store.getInt(keys::DoubleScore));
            showText(TotalScoreText, std::to_string(store.getInt(keys::TotalScore)));
            break;  // the game stays frozen on the completion panel
        }
        case kRewardTime:
            setShown(GetExtraTimePanel, false);
            timer = kExtraTimeSeconds;  // set, not added: time already overdrawn is forgiven
            engine().setTimeScale(1);
            engine().setListenerVolume(1);
            break;
        case kRewardHits:
            setShown(GetHitsPanel, false);
            setHits(kExtraHits);
            engine().setTimeScale(1);
            engine().setListenerVolume(1);
            break;
        default:
            return;  // an answer nobody asked for is consumed without effect
    }
    RewardCounter = 0;
}

}  // namespace tv
