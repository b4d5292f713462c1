/*
 * Checks what depends on level time: the start countdown, the timed level's clock and the short
 * messages. A test loads a level, steps it in frames of 0.01 s and reads the canvas texts, the
 * panels and the manager's fields. Waits end on frame boundaries, so the checks sit a few
 * hundredths of a second either side of an expected moment. The clock tests first run past the
 * countdown, then set the timer to the value they need.
 */
#include "level/time_display.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "support/level_fixture.hpp"
#include "traffic/AICarStraightScript.hpp"

namespace tv::testing {
namespace {

using Countdown = LevelTest;

constexpr float kFrame = 0.01f;

TEST_F(Countdown, CountsThreeTwoOneGoThenStartsTheRace) {
    loadLevel(scenes::Level1, 1);
    // Each wait resumes on the first frame at or after its end, so every step may come up to a
    // frame later than the one before: the marks allow one frame per wait already made.
    struct Mark {
        float at;  ///< level time, seconds
        const char* text;
        bool drivable;
    };
    // The waits are 1, 1, 1, 0.3 and 1 s. GO is due at 3 s but may come three frames late, at
    // 3.03, so it is checked at 3.035. The last wait ends between 4.3 and 4.35 s, hence the marks
    // at 4.295 and 4.355.
    const Mark marks[] = {{0.005f, "3", false},         {0.995f, "3", false},  {1.015f, "2", false},
                          {1.995f, "2", false},         {2.025f, "1", false},  {2.995f, "1", false},
                          {3.035f, "GO", false},        {3.295f, "GO", false}, {3.345f, "START NOW", false},
                          {4.295f, "START NOW", false}, {4.355f, "", true}};
    float now = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.at);
        // The marks are absolute times while step takes a duration, so only the difference from
        // the previous mark is run.
        step(m.at - now, kFrame);
        now = m.at;
        EXPECT_EQ(textAt("RCCCanvas/Countdown"), m.text);
        EXPECT_EQ(car()->canControl, m.drivable);
        EXPECT_EQ(gm().StartScore, m.drivable);
        EXPECT_EQ(gm().StartTimer, m.drivable);
    }
    EXPECT_EQ(engine.listenerVolume(), 1);
}

TEST_F(Countdown, RivalsWaitForTheCountdownToo) {
    // The hook is set before the load, so the rivals are already in the driver list when the
    // countdown begins.
    options.extra = [](Scene& s, GameMangerScript& gm) {
        for (const char* name : {"RivalA", "RivalB"}) {
            GameObject& rival = s.createObject(name);
            rival.transform().setPosition({0, 200, 0});
            gm.AiScript.emplace_back(&rival.addComponent<AICarStraightScript>());
        }
        gm.AiScript.emplace_back();  // a missing driver is skipped
    };
    loadLevel(scenes::RaceLevel1, 4, keys::RaceModeLevels);
    for (const Ref<AICarStraightScript>& rival : gm().AiScript) {
        if (rival) {
            EXPECT_FALSE(rival->enabled());
        }
    }
    // 4.4 s lies beyond the latest possible end of the countdown, 4.35 s.
    step(4.4f, kFrame);
    for (const Ref<AICarStraightScript>& rival : gm().AiScript) {
        if (rival) {
            EXPECT_TRUE(rival->enabled());
        }
    }
}

TEST_F(Countdown, APauseDuringTheCountdownDelaysItsEnd) {
    loadLevel(scenes::Level1, 1);
    step(2.5f, kFrame);
    gm().Pausebutton();
    step(3, kFrame);
    EXPECT_EQ(textAt("RCCCanvas/Countdown"), "1") << "frozen while paused";
    gm().ResumeButton();
    // The 3 s spent paused do not count: 2.5 + 1.7 = 4.2 s is still short of the 4.3 s end, and
    // 0.2 s more passes it even with late frames.
    step(1.7f, kFrame);
    EXPECT_FALSE(car()->canControl);
    step(0.2f, kFrame);
    EXPECT_TRUE(car()->canControl) << "4.3 s of level time after the start";
}

TEST_F(Countdown, DrivingButtonsAreHiddenAndUntouchableUntilTheCountdownEnds) {
    loadLevel(scenes::Level1, 1);
    const std::vector<Ref<Button>>& listed = engine.statics<RCCButtonsStatics>().rccUIButtons;
    ASSERT_GE(listed.size(), 4u) << "pedals and steer buttons";
    step(0.1f, kFrame);
    for (const Ref<Button>& b : listed)
        EXPECT_TRUE(b->targetImage()->enabled()) << "shown for the first 0.2 s";
    step(0.2f, kFrame);
    for (const Ref<Button>& b : listed) {
        EXPECT_FALSE(b->targetImage()->enabled());
        EXPECT_FALSE(b->takesTouches());
    }
    // Level time is now 0.1 + 0.2 + 4.0 = 4.3 s, where the frames lost by the waits still keep the
    // car locked. Another 0.1 s is past the latest end.
    step(4.0f, kFrame);
    EXPECT_FALSE(car()->canControl);
    EXPECT_FALSE(listed.front()->targetImage()->enabled());
    step(0.1f, kFrame);
    EXPECT_TRUE(car()->canControl);
    for (const Ref<Button>& b : listed)
        EXPECT_TRUE(b->targetImage()->enabled()) << "together with the car, " << b->gameObject().name();
}

TEST_F(Countdown, CancelInputsReleasesEveryHeldControl) {
    loadRunningLevel();
    auto* gas = object("RCCCanvas/DrivingControls/GasPedal").getComponent<DrivingControl>();
    platform().ui.pointerDown(7, platform().ui.screenRect(gas->gameObject())->center());
    step(0.5f);
    EXPECT_GT(gas->inputValue(), 0.9f);
    // The pointer is never lifted and no frame runs before the next check, so the zero can only
    // come from this call.
    RCCButtons::CancelInputs(engine);
    EXPECT_EQ(gas->inputValue(), 0);
}

TEST(TimeDisplay, ShowsTwoDigitsEachWithTheMinusSignInFront) {
    struct Case {
        int minutes;
        int seconds;
        const char* shown;
    };
    // Two digits are a minimum, so 125 is printed whole. Minutes and seconds each carry their own
    // sign, which is why -2 and -5 give "-02:-05".
    const Case cases[] = {{1, 5, "01:05"},   {0, 9, "00:09"},     {0, 0, "00:00"},   {0, -1, "00:-01"},
                          {12, 34, "12:34"}, {-2, -5, "-02:-05"}, {125, 0, "125:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatMinutesSeconds(c.minutes, c.seconds), c.shown);
}

class TimeLimit : public LevelTest {
  protected:
    /// A running timed level whose clock shows `seconds` after its next frame.
    void runTimedAt(float seconds, bool adverts) {
        // This stored value decides what happens at time up: 1 leads to the extra time offer, 0
        // straight to the failure panel.
        platform().store.setInt(keys::playServicescheck, adverts ? 1 : 0);
        options.extra = [](Scene&, GameMangerScript& gm) {
            gm.useTimer = true;
            // Long enough not to run out before the timer is replaced after the countdown.
            gm.timer = 90;
        };
        loadLevel(scenes::TimeLevel1, 5, keys::TimeLeftLevels);
        step(4.4f, kFrame);
        // The frame stepped next takes kFrame off again, so the clock ends at exactly the
        // requested time, up to rounding.
        gm().timer = seconds + kFrame;
        step(kFrame, kFrame);
    }
};

TEST_F(TimeLimit, TheDisplaySplitsTheTruncatedTimeIntoMinutesAndSeconds) {
    struct Case {
        float timer;
        const char* shown;
        int minutes;
        int seconds;
        bool timeUp;
    };
    // Truncation goes towards zero: 9.99 shows 9 and -1.05 shows -1. At 0.4 the display already
    // reads "00:00" although the level goes on, so the display cannot be used to tell whether time
    // is up.
    const Case cases[] = {{65.4f, "01:05", 1, 5, false},
                          {9.99f, "00:09", 0, 9, false},
                          {0.4f, "00:00", 0, 0, false},
                          {-1.05f, "00:-01", 0, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        runTimedAt(c.timer, false);
        EXPECT_EQ(textAt("RCCCanvas/Time"), c.shown);
        EXPECT_EQ(gm().minutes, c.minutes);
        EXPECT_EQ(gm().seconds, c.seconds);
        EXPECT_EQ(shown("RCCCanvas/LevelFailed"), c.timeUp) << "only time up ends the level";
    }
}

TEST_F(TimeLimit, TimeUpFailsTheLevelWithoutAdverts) {
    runTimedAt(0.005f, false);
    // One frame takes the timer from 0.005 to -0.005, which is the first value that counts as time
    // up here.
    step(kFrame, kFrame);
    EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
    EXPECT_FALSE(shown("RCCCanvas/GetExtraTime"));
    step(2, kFrame);
    EXPECT_EQ(countOf("level_failed_3"), 1) << "the repeats are absorbed";
    EXPECT_EQ(engine.timeScale(), 0);
}

TEST_F(TimeLimit, TimeUpOffersExtraTimeAndTheClockRunsUntilTheFreeze) {
    runTimedAt(0.005f, true);
    step(kFrame, kFrame);
    EXPECT_TRUE(shown("RCCCanvas/GetExtraTime"));
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
    step(1.0f, kFrame);
    EXPECT_EQ(engine.timeScale(), 1);
    step(0.15f, kFrame);
    EXPECT_EQ(engine.timeScale(), 0) << "frozen 1.1 s after the offer";
    // The offer came at -0.005 and the clock ran on for 1.1 s before the freeze, which gives
    // -1.105.
    EXPECT_NEAR(gm().timer, -1.105f, 0.02f);
    EXPECT_EQ(textAt("RCCCanvas/Time"), "00:-01");
    EXPECT_EQ(engine.listenerVolume(), 0);
}

TEST_F(TimeLimit, WithoutATimeLimitTheDisplayNeverChangesAndTheLevelNeverTimesOut) {
    loadLevel(scenes::TimeLevel1, 5, keys::TimeLeftLevels);
    // A text the clock would not produce, so a single write to the display would be noticed.
    object("RCCCanvas/Time").getComponent<Text>()->setText("--:--");
    gm().timer = 1;
    step(8, kFrame);
    EXPECT_EQ(textAt("RCCCanvas/Time"), "--:--");
    EXPECT_FLOAT_EQ(gm().timer, 1);
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
}

TEST_F(TimeLimit, CompletionStopsTheClockSoItNeverTurnsIntoTimeUp) {
    runTimedAt(0.5f, false);
    gm().LevelCompletecall();
    // Twice the time left: a running clock would reach -0.5 and fail the level.
    step(1, kFrame);
    EXPECT_NEAR(gm().timer, 0.5f, 1e-4);
    EXPECT_EQ(textAt("RCCCanvas/Time"), "00:00");
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
}

TEST_F(TimeLimit, PauseTimeHoldsTheClockButTimeUpIsStillTested) {
    runTimedAt(3, false);
    gm().PauseTime = true;
    step(1, kFrame);
    EXPECT_NEAR(gm().timer, 3, 1e-4);
    // The held clock cannot get here by itself, so the timer is set by hand; exactly zero already
    // counts as time up.
    gm().timer = 0;
    step(kFrame, kFrame);
    EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
}

using Messages = LevelTest;

TEST_F(Messages, EachMessageShowsForItsTimeAndTheCheckpointDisplayCountsOutOfThree) {
    loadRunningLevel();
    gm().ShowTimerMsg();
    gm().ShowMessage();
    EXPECT_TRUE(shown("RCCCanvas/TimeBonus"));
    EXPECT_TRUE(shown("RCCCanvas/JumpArrow"));
    // Both messages start together, and the checks fall at 1.05, 1.15 and 1.25 s, around the ends
    // at 1.1 and 1.2 s.
    step(1.05f, kFrame);
    EXPECT_TRUE(shown("RCCCanvas/JumpArrow"));
    step(0.1f, kFrame);
    EXPECT_FALSE(shown("RCCCanvas/JumpArrow")) << "1.1 s";
    EXPECT_TRUE(shown("RCCCanvas/TimeBonus"));
    step(0.1f, kFrame);
    EXPECT_FALSE(shown("RCCCanvas/TimeBonus")) << "1.2 s";
    gm().ShowTimeTrackNo(2);
    EXPECT_EQ(textAt("RCCCanvas/Checkpoints"), "Total Pionts :2/3");
}

}  // namespace
}  // namespace tv::testing
