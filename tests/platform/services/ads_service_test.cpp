/*
 * Drives the advert service through whole engine frames and checks rewarded videos, interstitials,
 * the banner and the record of calls. A reward travels through the preference store: a client
 * writes the request key, the service clears it and starts a video or answers at once, and the
 * client reads the result key and resets it. Videos and interstitials count real seconds, so many
 * tests set the time scale to 0 and still expect them to end. The service must be added before the
 * frames that are meant to handle a request.
 */
#include "platform/services/ads_service.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/services/services_test_support.hpp"

namespace tv {
namespace {

using test::kFrame;
using test::ScratchDir;

// Counted in kB as meminfo does: 2 * 1024 * 1024 kB is 2048 MB, well over the 512 MB limit, so
// adverts are available unless a test overrides that.
constexpr long long kTwoGigabytes = 2LL * 1024 * 1024;

/// Asks for rewards and consumes answers the way the level controller and the menu do: it polls
/// the result key every frame and writes 0 once it has acted on a result.
class RewardClient : public Behaviour<RewardClient> {
  public:
    static constexpr const char* kTypeName = "RewardClient";

    // The request is only a value in the store, so nothing happens until the service sees it in a
    // later frame.
    void request() { test::storeOf(engine()).setInt(test::kRewardRequestKey, 1); }
    // Resetting the result in the same update that counts it is what makes one answer count once;
    // left in place, it would be counted again on every following frame.
    void update() override {
        PrefStore& store = test::storeOf(engine());
        const int result = store.getInt(test::kRewardResultKey);
        if (result == kRewardEarned)
            ++earned;
        else if (result == kRewardNotEarned)
            ++notEarned;
        if (result != kRewardNone)
            store.setInt(test::kRewardResultKey, kRewardNone);
    }

    int earned = 0;
    int notEarned = 0;
};

class AdsServiceTest : public ::testing::Test {
  protected:
    AdsServiceTest() : engine(test::makeEngine()) {}

    // Leaving available empty lets the device check decide, while true or false forces the
    // outcome. The engine owns the service, so the returned reference is good only as long as that
    // engine lives.
    AdsService& addAds(RewardPolicy policy, std::optional<bool> available = {},
                       long long memoryKb = kTwoGigabytes) {
        AdsConfig config;
        config.rewardPolicy = policy;
        config.available = available;
        config.meminfoFile = test::writeMeminfo(dir, memoryKb);
        return engine->addSubsystem(std::make_unique<AdsService>(*engine, test::storeOf(*engine), config));
    }
    RewardClient& addClient() { return engine->scene().createObject("Rewards").addComponent<RewardClient>(); }
    PrefStore& store() { return test::storeOf(*engine); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->runFrame(kFrame);
    }

    // Declared before the engine so that it is destroyed after it: the folder object outlives the
    // service that was given a file inside it.
    ScratchDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(AdsServiceTest, CreationClearsALeftoverResult) {
    // Written before the service exists, like a result left by an earlier run. If it survived, the
    // next client to poll would count a reward nobody had asked for.
    store().setInt(test::kRewardResultKey, kRewardEarned);
    addAds(RewardPolicy::Earn);
    EXPECT_EQ(store().getInt(test::kRewardResultKey), kRewardNone);
}

TEST_F(AdsServiceTest, EarnedVideoRunsInRealTimeWhileFrozenAndIsAnsweredOnce) {
    AdsService& ads = addAds(RewardPolicy::Earn);
    RewardClient& client = addClient();
    // This is the only frame run with game time moving, which is why the check near the end allows
    // a little under 0.02 seconds instead of exactly 0.
    frames(1);
    engine->setTimeScale(0);  // an offer freezes the game before the player accepts it

    client.request();
    frames(1);
    EXPECT_EQ(store().getInt(test::kRewardRequestKey), 0)
        << "the request is cleared in the frame the video starts";
    ASSERT_TRUE(ads.rewardedVideo().running());
    EXPECT_EQ(ads.rewardedVideo().displayedSeconds(), 5);

    engine->runFor(4.8f);
    EXPECT_TRUE(ads.rewardedVideo().running());
    // The displayed number is rounded up: with about 0.2 seconds left it still shows 1, just as
    // the full video starts at 5.
    EXPECT_EQ(ads.rewardedVideo().displayedSeconds(), 1);
    EXPECT_EQ(client.earned, 0);

    // 4.8 + 0.3 is 5.1 seconds, just past the end of the five-second video. The client has also
    // had its turn by then, so the result key is already back to none.
    engine->runFor(0.3f);
    EXPECT_FALSE(ads.rewardedVideo().running());
    EXPECT_EQ(client.earned, 1);
    EXPECT_EQ(store().getInt(test::kRewardResultKey), kRewardNone);

    engine->runFor(10);
    EXPECT_EQ(client.earned, 1) << "one request, one answer";
    EXPECT_EQ(client.notEarned, 0);
    EXPECT_LT(engine->time().time, 0.02) << "the game stayed frozen the whole time";

    std::vector<AdCallKind> kinds;
    for (const AdCall& call : ads.calls())
        kinds.push_back(call.kind);
    EXPECT_EQ(kinds, (std::vector{AdCallKind::RewardedVideo, AdCallKind::RewardedAnswer}));
    EXPECT_EQ(ads.calls().back().answer, kRewardEarned);
    // A video can start and end only on a frame, so the measured length may be off from 5 seconds
    // by a frame or so.
    EXPECT_NEAR(ads.calls().back().realTime - ads.calls().front().realTime, 5.0, 2 * kFrame);
}

TEST_F(AdsServiceTest, EachPolicyAnswersAsTheRunAsked) {
    struct Case {
        const char* name;
        RewardPolicy policy;
        std::optional<bool> available;
        int answer;      // what the client finally saw: 0 none
        bool sameFrame;  // answered in the frame the request was seen
    };
    // With nobody skipping, Player ends like Earn. Never still shows a video but writes no result,
    // whereas NoVideo and switched-off adverts show none and answer "not earned" in the very frame
    // that sees the request.
    const std::vector<Case> cases = {
        {"earn", RewardPolicy::Earn, {}, kRewardEarned, false},
        {"player who watches to the end", RewardPolicy::Player, {}, kRewardEarned, false},
        {"skip", RewardPolicy::Skip, {}, kRewardNotEarned, false},
        {"never", RewardPolicy::Never, {}, kRewardNone, false},
        {"no video to show", RewardPolicy::NoVideo, {}, kRewardNotEarned, true},
        {"adverts switched off by the run", RewardPolicy::Earn, false, kRewardNotEarned, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row gives an empty store and drops the previous service, so the
        // reference to the service has to be fetched again after this.
        engine = test::makeEngine();
        AdsService& ads = addAds(c.policy, c.available);
        engine->setTimeScale(0);
        // Written directly because a client already in the scene could consume a same-frame answer
        // before the checks below read it.
        store().setInt(test::kRewardRequestKey, 1);
        frames(1);
        EXPECT_EQ(store().getInt(test::kRewardRequestKey), 0);
        EXPECT_EQ(store().getInt(test::kRewardResultKey), c.sameFrame ? c.answer : kRewardNone);
        EXPECT_EQ(ads.rewardedVideo().running(), !c.sameFrame);

        // Joining only now, the client finds a same-frame answer still waiting in the store, or
        // gets the later one when the video ends.
        RewardClient& client = addClient();
        engine->runFor(12);
        EXPECT_FALSE(ads.rewardedVideo().running()) << "the video always leaves the screen";
        EXPECT_EQ(client.earned, c.answer == kRewardEarned ? 1 : 0);
        EXPECT_EQ(client.notEarned, c.answer == kRewardNotEarned ? 1 : 0);
        EXPECT_EQ(store().getInt(test::kRewardResultKey), kRewardNone);
    }
}

TEST_F(AdsServiceTest, PlayerSkippingLosesTheRewardAndCanOnlyAnswerOnce) {
    AdsService& ads = addAds(RewardPolicy::Player);
    RewardClient& client = addClient();
    client.request();
    engine->runFor(2);
    ASSERT_TRUE(ads.rewardedVideo().running());

    ads.skipRewardedVideo();
    EXPECT_FALSE(ads.rewardedVideo().running());
    // No video is running any more, so this second skip must not write another answer; notEarned
    // would otherwise reach 2.
    ads.skipRewardedVideo();
    // 2 + 8 seconds goes well past the point where the video would have ended by itself, so a late
    // "earned" would show up here.
    engine->runFor(8);
    EXPECT_EQ(client.notEarned, 1);
    EXPECT_EQ(client.earned, 0);
}

TEST_F(AdsServiceTest, ClosingAVideoUnderNeverLeavesTheRequestUnanswered) {
    AdsService& ads = addAds(RewardPolicy::Never);
    RewardClient& client = addClient();
    client.request();
    engine->runFor(1);
    // Skipping normally answers "not earned", but under Never it only takes the video off the
    // screen, so both counters stay at 0.
    ads.skipRewardedVideo();
    engine->runFor(8);
    EXPECT_EQ(client.earned + client.notEarned, 0);
}

TEST_F(AdsServiceTest, ASecondRequestDuringAVideoIsClearedAndSharesItsAnswer) {
    AdsService& ads = addAds(RewardPolicy::Earn);
    RewardClient& client = addClient();
    client.request();
    engine->runFor(2);
    client.request();
    frames(1);
    EXPECT_EQ(store().getInt(test::kRewardRequestKey), 0);
    // Two of the five seconds are used, so about 3 are left; a restarted video would show nearly
    // 5.
    EXPECT_NEAR(ads.rewardedVideo().secondsLeft(), 3.0f - kFrame, 2 * kFrame) << "the video is not restarted";
    engine->runFor(10);
    // Two requests end in a single answer, because the second was absorbed by the video already
    // running.
    EXPECT_EQ(client.earned, 1);
}

TEST_F(AdsServiceTest, BannerAndInterstitialsAreShownAndRecordedWithTheirTimes) {
    AdsService& ads = addAds(RewardPolicy::Earn);
    engine->runFor(1);
    ads.showBanner();
    EXPECT_TRUE(ads.bannerShown());
    // Frozen after one second of play, so calls recorded from here on keep a game time of about
    // 1.0 while their real time goes on.
    engine->setTimeScale(0);
    ads.showPauseAdvert();
    ASSERT_TRUE(ads.interstitial().running());
    EXPECT_EQ(ads.interstitialKind(), AdCallKind::PauseAdvert);
    engine->runFor(2.9f);
    EXPECT_TRUE(ads.interstitial().running()) << "stays for its few real seconds while the game is frozen";
    // 2.9 + 0.2 is 3.1 seconds, which brackets the interstitial's length at about three real
    // seconds.
    engine->runFor(0.2f);
    EXPECT_FALSE(ads.interstitial().running());

    ads.showLevelFailedAdvert();
    engine->runFor(0.5f);
    // Closes the advert after half a second, well before its time is up. Closing adds no entry to
    // the record, which is why five calls are expected below and not six.
    ads.closeInterstitial();
    EXPECT_FALSE(ads.interstitial().running());
    ads.showLevelCompleteAdvert();
    ads.hideBanner();
    EXPECT_FALSE(ads.bannerShown());

    const auto& calls = ads.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, AdCallKind::ShowBanner);
    EXPECT_EQ(calls[1].kind, AdCallKind::PauseAdvert);
    EXPECT_EQ(calls[2].kind, AdCallKind::LevelFailedAdvert);
    EXPECT_EQ(calls[3].kind, AdCallKind::LevelCompleteAdvert);
    EXPECT_EQ(calls[4].kind, AdCallKind::HideBanner);
    EXPECT_NEAR(calls[0].gameTime, 1.0, 2 * kFrame);
    EXPECT_NEAR(calls[4].gameTime, 1.0, 2 * kFrame) << "game time stood still";
    // 1 + 2.9 + 0.2 + 0.5 is 4.6 seconds. The margin is three frames because each runFor moves in
    // steps of frames and the small differences add up.
    EXPECT_NEAR(calls[4].realTime, 4.6, 3 * kFrame);

    const nlohmann::json json = adCallJson(calls[2]);
    EXPECT_EQ(json["call"], "level_failed");
    EXPECT_EQ(json["shown"], true);
    EXPECT_NEAR(json["real_t"].get<double>(), calls[2].realTime, 1e-9);
    // An interstitial has no answer, so the key is left out instead of being written with an empty
    // value.
    EXPECT_FALSE(json.contains("answer"));
}

// A call is recorded even when nothing appears; its shown field tells whether the player saw
// anything.
TEST_F(AdsServiceTest, UnavailableAdvertsAreRecordedButNeverAppear) {
    AdsService& ads = addAds(RewardPolicy::Earn, false);
    ads.showBanner();
    ads.showPauseAdvert();
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_FALSE(ads.interstitial().running());
    ASSERT_EQ(ads.calls().size(), 2u);
    EXPECT_FALSE(ads.calls()[0].shown);
    EXPECT_FALSE(ads.calls()[1].shown);
}

}  // namespace
}  // namespace tv
