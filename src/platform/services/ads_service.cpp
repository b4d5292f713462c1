/*
 * Simulates adverts for the game and logs each call with its times. Construction resets the result
 * key and settles availability, which later calls consult. Each frame then advances both
 * countdowns before looking at the request key, and a request ends in an answer written to the
 * result key, except under the Never policy. Banners and interstitials skip the store and only
 * change state here.
 */
#include "platform/services/ads_service.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/services/ads_availability.hpp"
#include "platform/store/pref_store.hpp"

namespace tv {

const char* adCallName(AdCallKind kind) {
    switch (kind) {
        case AdCallKind::ShowBanner:
            return "banner_show";
        case AdCallKind::HideBanner:
            return "banner_hide";
        case AdCallKind::PauseAdvert:
            return "pause";
        case AdCallKind::LevelCompleteAdvert:
            return "level_complete";
        case AdCallKind::LevelFailedAdvert:
            return "level_failed";
        case AdCallKind::RewardedVideo:
            return "rewarded_video";
        case AdCallKind::RewardedAnswer:
            return "rewarded_answer";
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // about a newly added kind.
    return "unknown";
}

nlohmann::json adCallJson(const AdCall& call) {
    nlohmann::json json = {{"call", adCallName(call.kind)},
                           {"t", call.gameTime},
                           {"real_t", call.realTime},
                           {"shown", call.shown}};
    if (call.kind == AdCallKind::RewardedAnswer)
        json["answer"] = call.answer;
    return json;
}

AdsService::AdsService(Engine& engine, PrefStore& store, AdsConfig config)
    : engine_(engine), store_(store), config_(std::move(config)) {
    // The menu's banner routine alone asks every 3 s; reserve enough that a session rarely grows it.
    calls_.reserve(512);
    store_.setInt(config_.mailbox.resultKey, kRewardNone);
    runAvailabilityCheck();
}

void AdsService::runAvailabilityCheck() {
    const auto memory = readSystemMemoryMegabytes(config_.meminfoFile);
    deviceCheckPassed_ = deviceCanShowAds(config_.appStoreInstalled, memory);
    // An override replaces the verdict used for adverts but leaves deviceCheckPassed_ as measured,
    // so the two can differ.
    available_ = config_.available.value_or(deviceCheckPassed_);
    if (!memory)
        engine_.log().warning("adverts: could not read the system memory size from " +
                              config_.meminfoFile.string());
    // Only ever 1: a device that once passed keeps its adverts even if a later check fails.
    if (available_)
        store_.setInt(config_.mailbox.availableKey, 1);
}

void AdsService::onFrameBegin(Engine& engine) {
    const float real = engine.time().unscaledDeltaTime;
    // An interstitial that runs out closes by itself; the game is not told either way.
    interstitial_.advance(real);
    // Finishing comes before the pickup, so a request seen in the frame a video ends starts a new
    // video instead of being merged into the old one.
    if (video_.advance(real))
        finishRewardedVideo();
    pickUpRequest();
}

void AdsService::pickUpRequest() {
    if (store_.getInt(config_.mailbox.requestKey) != 1)
        return;
    // Cleared before any branch, so one request is handled once, even when it is refused or joins
    // a running video.
    store_.setInt(config_.mailbox.requestKey, 0);
    if (!available_ || config_.rewardPolicy == RewardPolicy::NoVideo) {
        record(AdCallKind::RewardedVideo, false);
        answer(kRewardNotEarned);
        return;
    }
    if (video_.running()) {
        // One video on screen answers both requests: the game only ever waits for one result.
        record(AdCallKind::RewardedVideo, true);
        return;
    }
    startRewardedVideo();
}

void AdsService::startRewardedVideo() {
    video_.start(config_.rewardedVideoSeconds);
    record(AdCallKind::RewardedVideo, true);
}

void AdsService::finishRewardedVideo() {
    // The policy is read now, not when the video started, so a change made while it runs decides
    // this answer.
    switch (config_.rewardPolicy) {
        case RewardPolicy::Player:
        case RewardPolicy::Earn:
            answer(kRewardEarned);
            break;
        case RewardPolicy::Skip:
        case RewardPolicy::NoVideo:
            answer(kRewardNotEarned);
            break;
        case RewardPolicy::Never:
            break;
    }
}

// A skip counts as not earned even under Earn, which rewards only a countdown that runs out.
// Without a running video it does nothing, so no stray answer is written.
void AdsService::skipRewardedVideo() {
    if (!video_.running())
        return;
    video_.stop();
    if (config_.rewardPolicy != RewardPolicy::Never)
        answer(kRewardNotEarned);
}

void AdsService::answer(int result) {
    store_.setInt(config_.mailbox.resultKey, result);
    // Each write to the result key is logged here, apart from the reset at construction.
    record(AdCallKind::RewardedAnswer, true, result);
}

void AdsService::showBanner() {
    bannerShown_ = available_;
    record(AdCallKind::ShowBanner, available_);
}

void AdsService::hideBanner() {
    bannerShown_ = false;
    // Records whether adverts are available, not whether a strip was actually on screen.
    record(AdCallKind::HideBanner, available_);
}

void AdsService::showPauseAdvert() {
    showInterstitial(AdCallKind::PauseAdvert);
}
void AdsService::showLevelCompleteAdvert() {
    showInterstitial(AdCallKind::LevelCompleteAdvert);
}
void AdsService::showLevelFailedAdvert() {
    showInterstitial(AdCallKind::LevelFailedAdvert);
}

void AdsService::showInterstitial(AdCallKind kind) {
    // When adverts are unavailable, the kind and countdown stay untouched, but the call is still
    // recorded with shown false.
    if (available_) {
        interstitialKind_ = kind;
        interstitial_.start(config_.interstitialSeconds);
    }
    record(kind, available_);
}

void AdsService::closeInterstitial() {
    interstitial_.stop();
}

void AdsService::record(AdCallKind kind, bool shown, int answer) {
    const Time& time = engine_.time();
    calls_.push_back(AdCall{kind, time.time, time.realTime, shown, answer});
}

}  // namespace tv
