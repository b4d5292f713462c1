/*
 * Tests the offers of extra hits, extra time and doubled coins that are earned by watching a
 * video. Accepting one sets RewardCounter to 1, 2 or 3 for what is wanted, and the request and its
 * answer travel through the preference store: RewardAdCallDB asks for the video, RewardWacthed
 * brings the result. A later step consumes the answer, resets it to 0 and, on a result of 1,
 * grants what RewardCounter names. Several tests write the answer themselves with answer(), while
 * one lets the simulated service do it.
 */
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

class Rewards : public LevelTest {
  protected:
    // Set before any level loads; with this key at 0 the accept handlers do nothing.
    Rewards() { platform().store.setInt(keys::playServicescheck, 1); }

    /// The advertising service's answer, as it would write it.
    void answer(int result) { platform().store.setInt(keys::RewardWacthed, result); }
    int stored(const char* key) { return platform().store.getInt(key); }
};

TEST_F(Rewards, AnOfferShowsOnceHidesTheOtherPanelsAndFreezesLater) {
    loadRunningLevel();
    gm().Pausebutton();
    // Pausing stopped the clock that the offer's delay runs on. Only the time scale is put back,
    // not the panel, so the offer still has a pause panel to hide.
    engine.setTimeScale(1);
    gm().LevelGetHitscall();
    EXPECT_TRUE(shown("RCCCanvas/GetExtraHits"));
    EXPECT_FALSE(shown("RCCCanvas/LevelPaused"));
    EXPECT_EQ(engine.listenerVolume(), 0);
    step(0.5f, 0.01f);
    gm().LevelGetHitscall();  // the caller repeats: nothing new is scheduled
    // Now 1.15 s after the first call but only 0.65 s after the second. Had the repeat restarted
    // the 1.1 s delay, the game would not be frozen yet.
    step(0.65f, 0.01f);
    EXPECT_EQ(engine.timeScale(), 0) << "1.1 s after the first call";
}

TEST_F(Rewards, EachOfferIsGrantedOnAnEarnedAnswerAndFailsTheLevelOtherwise) {
    struct Case {
        const char* offer;   ///< the panel shown
        const char* accept;  ///< its accept button
        int counter;
    };
    const Case cases[] = {{"RCCCanvas/GetExtraHits", "RCCCanvas/GetExtraHits/GetBtn", 1},
                          {"RCCCanvas/GetExtraTime", "RCCCanvas/GetExtraTime/GetBtn", 2}};
    for (const Case& c : cases) {
        for (int result : {1, 2}) {
            SCOPED_TRACE(std::string(c.offer) + " answered " + std::to_string(result));
            loadRunningLevel();
            gm().TotalHits = 0;
            gm().timer = -0.8f;
            object(c.offer).setActive(true);
            step(1.2f, 0.01f);
            // Frozen by hand, so that a time scale of 1 after an earned answer can only come from
            // the grant.
            engine.setTimeScale(0);
            click(c.accept);
            EXPECT_EQ(gm().RewardCounter, c.counter);
            EXPECT_EQ(stored(keys::RewardAdCallDB), 1);
            // Withdraws the request before the next step, or the advertising service would pick it
            // up and could write an answer of its own.
            platform().store.setInt(keys::RewardAdCallDB, 0);
            answer(result);
            // The time scale is still 0 here, so this also shows that answers are read while the
            // game is frozen.
            step(0.05f, 0.01f);
            EXPECT_EQ(stored(keys::RewardWacthed), 0) << "consumed";
            EXPECT_EQ(gm().RewardCounter, 0);
            if (result == 1) {
                EXPECT_FALSE(shown(c.offer));
                EXPECT_EQ(engine.timeScale(), 1);
                EXPECT_EQ(engine.listenerVolume(), 1);
                EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
                if (c.counter == 1) {
                    EXPECT_EQ(gm().TotalHits, 2);
                    EXPECT_EQ(textAt("RCCCanvas/Hits"), "2");
                } else {
                    EXPECT_FLOAT_EQ(gm().timer, 15) << "set, not added to the -0.8 left";
                }
            } else {
                EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
                EXPECT_TRUE(shown(c.offer)) << "the offer stays beside the failure panel";
            }
        }
    }
}

TEST_F(Rewards, TheVideoRoundTripThroughTheAdvertisingServiceGrantsExtraHits) {
    loadRunningLevel();
    gm().TotalHits = 0;
    gm().LevelGetHitscall();
    step(1.2f);
    ASSERT_EQ(engine.timeScale(), 0);
    click("RCCCanvas/GetExtraHits/GetBtn");
    step(0.05f);
    EXPECT_EQ(stored(keys::RewardAdCallDB), 0) << "the service picked the request up";
    step(6);  // the simulated video plays in real time while the game is frozen
    EXPECT_EQ(gm().TotalHits, 2);
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(adCalls(AdCallKind::RewardedVideo), 1);
}

TEST_F(Rewards, DoubleCoinsPaysTheLevelScoreAgainEachTimeItIsEarned) {
    // Completion adds the level's 340 to these 60, which gives the 400 that the loop starts from.
    platform().store.setInt(keys::TotalScore, 60);
    loadRunningLevel();
    gm().CurrentScore = 340;
    gm().LevelCompletecall();
    step(1.2f);
    EXPECT_EQ(stored(keys::TotalScore), 400);
    // Each round pays 340, so the total goes 400, 740, 1080. The level score shown stays at 680
    // and DoubleScore at 340 in both rounds: the doubling is not applied to an already doubled
    // score.
    for (int times = 1; times <= 2; ++times) {
        SCOPED_TRACE(times);
        gm().DuobleCoins();
        EXPECT_EQ(gm().RewardCounter, 3);
        answer(1);
        step(0.05f);
        EXPECT_EQ(stored(keys::DoubleScore), 340);
        EXPECT_EQ(textAt("RCCCanvas/LevelCmplete/LevelScore"), "680");
        EXPECT_EQ(stored(keys::TotalScore), 400 + 340 * times);
        EXPECT_EQ(textAt("RCCCanvas/LevelCmplete/Coins"), std::to_string(400 + 340 * times));
        EXPECT_EQ(engine.timeScale(), 0) << "the completion panel stays frozen";
    }
}

TEST_F(Rewards, AnUnearnedDoubleCoinsLeavesTheCompletedLevelAsItIs) {
    loadRunningLevel();
    gm().CurrentScore = 100;
    gm().LevelCompletecall();
    gm().DuobleCoins();
    // For the two offers an answer of 2 fails the level; here the level is already complete and
    // must stay so.
    answer(2);
    step(0.05f);
    EXPECT_TRUE(shown("RCCCanvas/LevelCmplete"));
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
    EXPECT_EQ(stored(keys::TotalScore), 100);
}

TEST_F(Rewards, WithoutAdvertsTheAcceptButtonsDoNothing) {
    platform().store.setInt(keys::playServicescheck, 0);
    loadRunningLevel();
    // The handlers are called through member pointers, past the buttons, so the refusal is shown
    // to be their own.
    for (void (GameMangerScript::*accept)() :
         {&GameMangerScript::RewardBtnYes, &GameMangerScript::RewardTBtnYes, &GameMangerScript::DuobleCoins})
        (gm().*accept)();
    EXPECT_EQ(gm().RewardCounter, 0);
    EXPECT_EQ(stored(keys::RewardAdCallDB), 0);
}

TEST_F(Rewards, AnEarnedAnswerNobodyAskedForIsConsumedWithoutEffect) {
    loadRunningLevel();
    gm().TotalHits = 0;
    answer(1);
    // RewardCounter is 0, so the answer names nothing to grant. It is still reset, or it would
    // wait in the store for the next request.
    step(0.05f);
    EXPECT_EQ(stored(keys::RewardWacthed), 0);
    EXPECT_EQ(gm().TotalHits, 0);
}

TEST_F(Rewards, RefusingAnOfferFailsTheLevelAndLeavesTheOfferShown) {
    loadRunningLevel();
    gm().LevelGetExtraTimecall();
    // No step follows: the refusal fails the level within the click itself.
    click("RCCCanvas/GetExtraTime/CancelBtn");
    EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
    EXPECT_TRUE(shown("RCCCanvas/GetExtraTime"));
    EXPECT_EQ(gm().RewardCounter, 0);
}

}  // namespace
}  // namespace tv::testing
