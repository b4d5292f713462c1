#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/subsystem.hpp"
#include "platform/services/real_countdown.hpp"

namespace tv {

class Engine;
class PrefStore;

/// The store keys through which the game and the advertising service talk, named by the game.
/// Rewarded videos are asked for and answered through two mailboxes:
///   request: the game writes 1 to ask for a video; the service clears it to 0 as it starts one;
///   result:  the service writes 1 (earned) or 2 (not earned); whoever consumes it writes 0.
/// The availability key reads 1 once the device check found that adverts can be shown.
struct AdsMailbox {
    std::string requestKey = "ads.request";
    std::string resultKey = "ads.result";
    std::string availableKey = "ads.available";
};

/// Values of the result mailbox.
inline constexpr int kRewardNone = 0;
inline constexpr int kRewardEarned = 1;
inline constexpr int kRewardNotEarned = 2;

/// How rewarded videos end when nobody presses anything.
enum class RewardPolicy {
    Player,   ///< a window: watching to the end earns, the skip button does not
    Earn,     ///< the countdown ends and the reward is earned (answer 1)
    Skip,     ///< the countdown ends and the viewer is taken to have skipped (answer 2)
    Never,    ///< the countdown ends and the video closes without any answer
    NoVideo,  ///< no video can be loaded: every request is answered 2 in the frame it is seen
};

/// Every request the game makes of the advertising service, as recorded for reports.
enum class AdCallKind {
    ShowBanner,
    HideBanner,
    PauseAdvert,
    LevelCompleteAdvert,
    LevelFailedAdvert,
    RewardedVideo,   ///< a request picked up from the mailbox
    RewardedAnswer,  ///< the answer written back (`answer` is 1 or 2)
};

/// The report name of a call: "banner_show", "banner_hide", "pause", "level_complete",
/// "level_failed", "rewarded_video", "rewarded_answer".
const char* adCallName(AdCallKind kind);

/// One recorded call.
struct AdCall {
    AdCallKind kind = AdCallKind::ShowBanner;
    double gameTime = 0;  ///< the engine's running game time when it happened, seconds
    double realTime = 0;  ///< real seconds since the engine started
    bool shown = false;   ///< false when adverts were unavailable, so the call had no effect
    int answer = 0;       ///< RewardedAnswer only: 1 earned, 2 not earned
};

/// {"call": name, "t": game time, "real_t": real time, "shown": bool[, "answer": n]}.
nlohmann::json adCallJson(const AdCall& call);

/// How the advertising service behaves in this run.
struct AdsConfig {
    AdsMailbox mailbox;
    RewardPolicy rewardPolicy = RewardPolicy::Player;
    /// Set by a run to force availability either way; empty: the device check decides.
    std::optional<bool> available;
    /// Whether the platform's app store is installed (a setting on the desktop).
    bool appStoreInstalled = true;
    /// Where the system memory size is read from.
    std::filesystem::path meminfoFile = "/proc/meminfo";
    float rewardedVideoSeconds = 5;  ///< real seconds a rewarded video runs, > 0
    float interstitialSeconds = 3;   ///< real seconds an interstitial stays unless closed, > 0
};

/// The advertising service, simulated: a banner strip, interstitials and rewarded videos, all
/// drawn by the window from the state below. Rewarded videos are asked for and answered through
/// the store's two mailbox keys; every other call is made directly. Countdowns run in real time,
/// because the game is frozen (time scale 0) while it waits for an answer.
class AdsService : public Subsystem {
  public:
    /// Clears the result mailbox and runs the availability check once: this is the app's start.
    AdsService(Engine& engine, PrefStore& store, AdsConfig config);

    /// Advances the on-screen adverts by the real frame time, then answers or picks up a request.
    void onFrameBegin(Engine& engine) override;

    /// True when adverts can be shown in this run (override, else the device check).
    bool available() const { return available_; }
    /// What the device check found, whatever the override says.
    bool deviceCheckPassed() const { return deviceCheckPassed_; }

    /// Puts the banner strip on screen (when adverts are available) and records the call.
    void showBanner();
    /// Takes the banner strip away and records the call.
    void hideBanner();
    /// Interstitials: each shows for `interstitialSeconds` real seconds unless closed, and is recorded.
    void showPauseAdvert();
    void showLevelCompleteAdvert();
    void showLevelFailedAdvert();

    /// The player's skip button on the rewarded video: answers 2 (under Never, closes unanswered).
    void skipRewardedVideo();
    /// The player's close button on an interstitial.
    void closeInterstitial();

    /// True while the banner strip is on screen.
    bool bannerShown() const { return bannerShown_; }
    /// The rewarded video's countdown; running() while it is on screen.
    const RealCountdown& rewardedVideo() const { return video_; }
    /// The interstitial's countdown; running() while one is on screen.
    const RealCountdown& interstitial() const { return interstitial_; }
    /// Which interstitial is on screen (PauseAdvert, LevelCompleteAdvert or LevelFailedAdvert).
    AdCallKind interstitialKind() const { return interstitialKind_; }
    /// Every call so far, in order.
    const std::vector<AdCall>& calls() const { return calls_; }

    /// How unattended videos end; a scenario may change it between requests.
    RewardPolicy rewardPolicy() const { return config_.rewardPolicy; }
    /// Takes effect when the next video ends.
    void setRewardPolicy(RewardPolicy policy) { config_.rewardPolicy = policy; }

  private:
    void runAvailabilityCheck();
    void pickUpRequest();
    void startRewardedVideo();
    void finishRewardedVideo();
    void answer(int result);
    void showInterstitial(AdCallKind kind);
    void record(AdCallKind kind, bool shown, int answer = 0);

    Engine& engine_;
    PrefStore& store_;
    AdsConfig config_;
    bool deviceCheckPassed_ = false;
    bool available_ = false;
    bool bannerShown_ = false;
    RealCountdown video_;
    RealCountdown interstitial_;
    AdCallKind interstitialKind_ = AdCallKind::PauseAdvert;
    std::vector<AdCall> calls_;
};

}  // namespace tv
