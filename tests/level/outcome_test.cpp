/*
 * Checks what a level run earns and how it ends. Score grows with speed while the level runs,
 * completion pays it into the stored coins and raises the unlock key, and failure pays nothing.
 * Whichever outcome comes first shuts out the other, and repeated calls have no further effect.
 * Events are counted by name, and stored values carry over from one load to the next, so tests
 * that load several times reset a key or compare with an earlier count.
 */
#include "level/AiCarsController.hpp"
#include "level/Congrats_panel.hpp"
#include "level/PLayerDestroye.hpp"
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

using Score = LevelTest;

TEST_F(Score, GrowsBySpeedTierAndOnlyFromFiftyKilometresAnHour) {
    struct Case {
        float kmh;
        float perSecond;
    };
    // The rates are points per second. 49 and 50.5 stand either side of the lowest limit, and 99
    // still earns the same 8 as 50.5.
    const Case cases[] = {{49, 0}, {50.5f, 8}, {99, 8}, {120, 12}, {150.5f, 20}, {199, 20}, {210, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        loadRunningLevel();
        // A marker text: it survives only if no score is written to the display.
        object("RCCCanvas/Score").getComponent<Text>()->setText("untouched");
        cruiseAt(c.kmh);
        step(0.04f, 0.02f);  // the car's speed reading follows the first physics step
        const float before = gm().CurrentScore;
        step(1.0f, 0.02f);
        EXPECT_NEAR(gm().CurrentScore - before, c.perSecond, 0.01f);
        // The display cuts the score to a whole number, whereas the payout at completion rounds
        // it.
        if (c.perSecond == 0)
            EXPECT_EQ(textAt("RCCCanvas/Score"), "untouched") << "nothing added, the display left alone";
        else
            EXPECT_EQ(textAt("RCCCanvas/Score"), std::to_string(static_cast<int>(gm().CurrentScore)));
    }
}

TEST_F(Score, NothingIsScoredDuringTheCountdownWhileFrozenOrAfterCompletion) {
    loadLevel(scenes::Level1, 1);
    cruiseAt(120);
    step(2, 0.02f);
    EXPECT_EQ(gm().CurrentScore, 0) << "countdown";
    // Level time is now 4.5 s, past the countdown, so from here only the freeze and the completion
    // can stop the score.
    step(2.5f, 0.02f);
    cruiseAt(120);
    engine.setTimeScale(0);
    const float frozen = gm().CurrentScore;
    step(1, 0.02f);
    EXPECT_EQ(gm().CurrentScore, frozen);
    engine.setTimeScale(1);
    gm().LevelCompletecall();
    const float completed = gm().CurrentScore;
    // Shorter than the 1.1 s before completion freezes time. The clock is still running, so it is
    // completion itself that stops the score.
    step(0.5f, 0.02f);
    EXPECT_EQ(gm().CurrentScore, completed);
}

using Completion = LevelTest;

TEST_F(Completion, PaysTheScoreRoundedHalfToEvenIntoTheCoins) {
    struct Case {
        float score;
        int paid;
    };
    // A half goes to the even neighbour: 99.5 and 100.5 both pay 100, 12.5 pays 12 and 13.5 pays
    // 14. Rounding halves up would pay 101 and 13 for the second and third.
    for (const Case& c :
         {Case{99.5f, 100}, Case{100.5f, 100}, Case{12.5f, 12}, Case{13.5f, 14}, Case{7.2f, 7}}) {
        SCOPED_TRACE(c.score);
        // Written again for each case, since the payment before it was added to the same total.
        platform().store.setInt(keys::TotalScore, 1000);
        loadRunningLevel();
        gm().CurrentScore = c.score;
        gm().LevelCompletecall();
        PrefStore& store = platform().store;
        EXPECT_EQ(store.getInt(keys::GameScore), c.paid);
        EXPECT_EQ(store.getInt(keys::CompleteScore), c.paid);
        EXPECT_EQ(store.getInt(keys::TotalScore), 1000 + c.paid);
        EXPECT_EQ(textAt("RCCCanvas/LevelCmplete/LevelScore"), std::to_string(c.paid));
        EXPECT_EQ(textAt("RCCCanvas/LevelCmplete/Coins"), std::to_string(1000 + c.paid));
    }
}

TEST_F(Completion, ShowsItsPanelSilencesAndFreezesOnePointOneSecondsLater) {
    loadRunningLevel();
    // Puts the warning on screen first, so that completion has something to hide.
    gm().ShowWrongDirectionMsg();
    gm().LevelCompletecall();
    EXPECT_TRUE(shown("RCCCanvas/LevelCmplete"));
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
    EXPECT_FALSE(shown("RCCCanvas/WrongWay"));
    EXPECT_EQ(engine.listenerVolume(), 0);
    EXPECT_EQ(adCalls(AdCallKind::ShowBanner), 1);
    // The checks fall at 1.05 and 1.15 s, either side of the freeze.
    step(1.05f, 0.01f);
    EXPECT_EQ(engine.timeScale(), 1);
    step(0.1f, 0.01f);
    EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(Completion, RaisesTheUnlockKeyButNeverLowersIt) {
    struct Case {
        int stored;
        int level;
        int after;
    };
    options.levels = 8;
    // The key ends as the larger of the stored value and the level played: 7 stays 7 after level
    // 3, while 2 becomes 3.
    for (const Case& c : {Case{7, 3, 7}, Case{2, 3, 3}, Case{0, 1, 1}, Case{4, 5, 5}}) {
        SCOPED_TRACE(c.level);
        platform().store.setInt(keys::UnlockedOneWayModeLevels, c.stored);
        loadRunningLevel(c.level);
        gm().LevelCompletecall();
        EXPECT_EQ(platform().store.getInt(keys::UnlockedOneWayModeLevels), c.after);
    }
}

TEST_F(Completion, ProgressIsNotRecordedWhenTheLevelSaysSoOrNoModeIsActive) {
    loadRunningLevel(2);
    // Turns off the unlock key and the mode's own events only; the general completion events are
    // still sent, as the last two checks show.
    gm().UnlockLevel = false;
    gm().LevelCompletecall();
    EXPECT_EQ(platform().store.getInt(keys::UnlockedOneWayModeLevels), 0);
    EXPECT_EQ(countOf("oneway3_clear_overall"), 0);
    EXPECT_EQ(countOf("level_complete_0"), 1);
    EXPECT_EQ(countOf("LevelCompleteScreen"), 1);
}

TEST_F(Completion, TheFirstEndOfALevelNumberSendsTheFirstAttemptEventOnceForAllModes) {
    // One-way level 2 and two-way level 5 both carry the number 3.
    loadRunningLevel(2);
    gm().LevelCompletecall();
    EXPECT_EQ(countOf("oneway3_clear_1stattempt"), 1);
    EXPECT_EQ(countOf("oneway3_clear_overall"), 1);
    // The key holds the number without the mode, so the two-way level with the same number finds
    // its first attempt already used.
    EXPECT_EQ(platform().store.getInt("FirstAttempt3"), 1);

    // Clears the one-way mode, so that two-way is the active mode for the next load.
    platform().store.setInt(keys::OneWayLevels, 0);
    loadLevel(scenes::TwoWayLevel1, 5, keys::TwoWayLevels);
    step(4.4f);
    gm().LevelFailedcall();
    EXPECT_EQ(countOf("twoway3_fail_1stattempt"), 0);
    EXPECT_EQ(countOf("twoway3_fail_overall"), 1);
    EXPECT_EQ(countOf("level_failed_1"), 1);
}

TEST_F(Completion, EventsGoOutInOrderOncePerAttempt) {
    loadRunningLevel(3);
    // The first call completes the level; the other two come while its panel is up and must send
    // nothing.
    for (int i = 0; i < 3; ++i) {
        gm().LevelCompletecall();
        step(0.05f);
    }
    const std::vector<std::string> names = eventNames();
    // Only the last four names are compared, so events sent earlier, while the level loaded and
    // started, do not matter.
    const std::vector<std::string> tail(names.end() - 4, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"oneway4_clear_1stattempt", "oneway4_clear_overall",
                                              "level_complete_0", "LevelCompleteScreen"}));
    EXPECT_EQ(countOf("level_complete_0"), 1);
}

using Failure = LevelTest;

TEST_F(Failure, ShowsItsPanelPaysNothingAndTheOutcomesExcludeEachOther) {
    platform().store.setInt(keys::TotalScore, 50);
    loadRunningLevel(1);
    // A score that would raise the total to 130 if failure paid it out.
    gm().CurrentScore = 80;
    gm().LevelFailedcall();
    EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
    // The flag starts true and turns false once its outcome has been carried out, so the
    // completion flag still being true below means that completion was refused.
    EXPECT_FALSE(gm().LevelFailedCallOnce);
    gm().LevelCompletecall();
    EXPECT_FALSE(shown("RCCCanvas/LevelCmplete"));
    EXPECT_TRUE(gm().LevelCompleteCallOnce) << "completion found the failure panel and did nothing";
    EXPECT_EQ(platform().store.getInt(keys::TotalScore), 50);
    EXPECT_EQ(platform().store.getInt(keys::UnlockedOneWayModeLevels), 0);
    EXPECT_EQ(countOf("oneway2_fail_1stattempt"), 1);
    EXPECT_EQ(countOf("oneway2_fail_overall"), 1);
    EXPECT_EQ(countOf("level_complete_0"), 0);
    step(1.2f, 0.01f);
    EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(Failure, ACompletedLevelCannotBeFailed) {
    loadRunningLevel(1);
    gm().LevelCompletecall();
    gm().LevelFailedcall();
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
    EXPECT_EQ(countOf("level_failed_0"), 0);
}

TEST_F(Failure, ARivalAtTheDestinationJustAfterThePlayerTakesTheLevel) {
    // Both pointers are filled in by the hook while the level loads, so they may be used only
    // after loadRunningLevel.
    GameObject* rival = nullptr;
    GameObject* destination = nullptr;
    options.extra = [&](Scene& s, GameMangerScript&) {
        rival = &s.createObject("Rival");
        rival->addComponent<AiCarsController>();
        destination = &s.createObject("Finish");
        destination->setTag("Destination");
        destination->addComponent<BoxCollider>(glm::vec3(20, 4, 2), glm::vec3(0), true);
    };
    loadRunningLevel(1);
    Collider& finish = *destination->getComponent<BoxCollider>();
    // The trigger is called directly, which fixes the order: the player arrives at 0 s, the rival
    // at 0.2 s, and the player's completion would follow at 0.3 s.
    player()->getComponent<PlayerTrigger>()->onTriggerEnter(finish);
    step(0.2f, 0.01f);
    rival->getComponent<AiCarsController>()->onTriggerEnter(finish);
    EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
    // Runs to 0.6 s, well past the delayed completion, which then finds the failure panel and does
    // nothing.
    step(0.4f, 0.01f);
    EXPECT_FALSE(shown("RCCCanvas/LevelCmplete")) << "the player's completion came 0.3 s too late";
    EXPECT_TRUE(gm().LevelCompleteCallOnce);
    EXPECT_EQ(platform().store.getInt(keys::UnlockedOneWayModeLevels), 0);
}

TEST_F(Failure, ACarThatLeavesTheWorldFailsTheLevelOnceAndIsRemoved) {
    // One height for each end of the world. Both limits themselves already count as outside.
    for (float height : {-500.0f, 1000.0f}) {
        SCOPED_TRACE(height);
        // Events from the first height are still in the record during the second, so the count is
        // compared with its value before the load.
        const int failedBefore = countOf("level_failed_0");
        loadRunningLevel(1);
        Rigidbody* body = player()->getComponent<Rigidbody>();
        body->setUseGravity(false);
        body->teleport({0, height, 0}, player()->transform().rotation());
        step(0.1f);
        EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
        EXPECT_EQ(player(), nullptr) << "the car is gone";
        EXPECT_EQ(countOf("level_failed_0"), failedBefore + 1);
    }
}

TEST_F(Failure, ACarInsideTheWorldStays) {
    loadRunningLevel(1);
    Rigidbody* body = player()->getComponent<Rigidbody>();
    // Keeps the car from falling the half unit that separates it from the limit at -500.
    body->setUseGravity(false);
    body->teleport({0, -499.5f, 0}, player()->transform().rotation());
    step(0.1f);
    EXPECT_NE(player(), nullptr);
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
}

using CongratulationPanel = LevelTest;

TEST_F(CongratulationPanel, ShowsOnlyTheFirstTimeOnADevice) {
    GameObject* panelObject = nullptr;
    options.extra = [&](Scene& s, GameMangerScript&) {
        panelObject = &s.createObject("Congrats");
        // Hidden at first, so a visible panel must have been shown by the component.
        panelObject->setActive(false);
        s.createObject("CongratsHost").addComponent<Congrats_panel>().panel = panelObject;
    };
    loadLevel(scenes::Level1, 1);
    step(0.1f);
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(platform().store.getInt(keys::Ftime), 1);
    // The hook runs again and points panelObject at the new panel, while the stored flag from the
    // first load remains and keeps it hidden.
    loadLevel(scenes::Level1, 1);
    step(0.1f);
    EXPECT_FALSE(panelObject->activeSelf());
}

}  // namespace
}  // namespace tv::testing
