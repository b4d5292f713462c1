/*
 * Drives a level's manager through pause, resume, restart, next and home, and checks what each
 * leaves in the time scale, listener volume, panels, analytics events and advert calls. A test
 * loads a level through the fixture, calls the manager or clicks a button, and then steps the
 * engine, because a change of level or scene asked for by a handler happens in a later step.
 * Checks before that step see the old level with its loading panel, those after it the new one.
 */
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

using PauseAndLeave = LevelTest;

TEST_F(PauseAndLeave, PauseSendsTheModeEventNumberedForTheModeAndFreezes) {
    struct Case {
        const char* scene;
        const char* flag;
        int level;
        const char* event;
    };
    // Set before any load, and high enough for the cases below, which go up to level 6.
    options.levels = 8;
    // The event number is the level shifted by an offset of the mode: one-way 4 + 1 = 5, time-left
    // 6 - 4 = 2, race 5 - 3 = 2.
    const Case cases[] = {{scenes::Level1, keys::OneWayLevels, 4, "oneway5_pause"},
                          {scenes::TimeLevel1, keys::TimeLeftLevels, 6, "timeleft2_pause"},
                          {scenes::RaceLevel1, keys::RaceModeLevels, 5, "racemode2_pause"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The store outlives each load, so the flag of the previous case would still be set beside
        // the new one.
        for (const GameModeInfo& mode : gameModes())
            platform().store.setInt(mode.flagKey, 0);
        loadLevel(c.scene, c.level, c.flag);
        step(5);
        gm().Pausebutton();
        EXPECT_EQ(countOf(c.event), 1);
        EXPECT_TRUE(shown("RCCCanvas/LevelPaused"));
        EXPECT_FALSE(shown("RCCCanvas/PauseButton"));
        EXPECT_EQ(engine.timeScale(), 0);
        EXPECT_EQ(engine.listenerVolume(), 0);
        EXPECT_TRUE(platform().ads.bannerShown() || !platform().ads.available());
        gm().ResumeButton();
        EXPECT_EQ(engine.timeScale(), 1);
        EXPECT_EQ(engine.listenerVolume(), 1);
        EXPECT_FALSE(shown("RCCCanvas/LevelPaused"));
        EXPECT_TRUE(shown("RCCCanvas/PauseButton"));
    }
    // Checked after all the loads: recorded events are kept from one level to the next.
    EXPECT_EQ(countOf("oneway5_resume"), 1);
    EXPECT_EQ(countOf("racemode2_resume"), 1);
}

TEST_F(PauseAndLeave, AdvertsAreAskedForOnlyWhereTheyAreAvailableButBannersAlways) {
    struct Case {
        int available;
        int adverts;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.available);
        platform().store.setInt(keys::playServicescheck, c.available);
        loadRunningLevel(1);
        // Loading a level hides the banner too, so the counts are taken after it and only the
        // differences are checked.
        const int pauseAdverts = adCalls(AdCallKind::PauseAdvert);
        const int failedAdverts = adCalls(AdCallKind::LevelFailedAdvert);
        const int banners = adCalls(AdCallKind::HideBanner);
        gm().Pausebutton();
        gm().ResumeButton();
        gm().RestartLevel();
        EXPECT_EQ(adCalls(AdCallKind::PauseAdvert) - pauseAdverts, c.adverts);
        EXPECT_EQ(adCalls(AdCallKind::LevelFailedAdvert) - failedAdverts, c.adverts);
        // With adverts 2 + 2 * 1 = 4 hides are expected over the three calls, without them 2.
        EXPECT_EQ(adCalls(AdCallKind::HideBanner) - banners, 2 + 2 * c.adverts);
        // Lets the pending restart happen before the next case changes the store and loads again.
        step(0.05f);
    }
}

TEST_F(PauseAndLeave, RestartPlaysTheSameLevelAfreshAtNormalSpeed) {
    loadRunningLevel(2);
    gm().CurrentScore = 55;
    gm().Pausebutton();
    gm().RestartLevel();
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(engine.listenerVolume(), 1);
    EXPECT_TRUE(shown("RCCCanvas/Loading"));
    EXPECT_TRUE(platform().device.busyIndicatorSpinning());
    EXPECT_EQ(countOf("oneway3_restart"), 1);
    step(0.02f);
    EXPECT_FALSE(platform().device.busyIndicatorSpinning()) << "the new level stopped it";
    EXPECT_EQ(engine.statics<GameStatics>().LevelNus, 2);
    EXPECT_TRUE(object("Level2").activeSelf());
    EXPECT_EQ(gm().CurrentScore, 0);
    EXPECT_EQ(textAt("RCCCanvas/Countdown"), "3");
}

TEST_F(PauseAndLeave, NextPlaysTheFollowingLevelAndTellsTheMenu) {
    // Level 7 must not be the last one, or there would be no Next button to click.
    options.levels = 9;
    loadRunningLevel(7);
    gm().LevelCompletecall();
    // The completion freezes the game only after a delay; 1.2 s is past it, so the click has a
    // time scale of 0 to undo.
    step(1.2f);
    ASSERT_EQ(engine.timeScale(), 0);
    click("RCCCanvas/LevelCmplete/NextBtn");
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(platform().store.getInt(keys::Nextbtn), 1);
    // Level 7 becomes 8 and the one-way offset adds 1, hence 9; numbered before the increase it
    // would be 8.
    EXPECT_EQ(countOf("oneway9_next"), 1) << "numbered after the increase";
    EXPECT_EQ(adCalls(AdCallKind::LevelCompleteAdvert), 1);
    EXPECT_EQ(engine.listenerVolume(), 0) << "left as the completion set it, until the countdown ends";
    step(0.02f);
    EXPECT_EQ(engine.statics<GameStatics>().LevelNus, 8);
    EXPECT_TRUE(object("Level8").activeSelf());
    EXPECT_EQ(scene().name(), scenes::Level1);
}

TEST_F(PauseAndLeave, TheLastLevelHasNoNextAndACallIsRefused) {
    loadRunningLevel(options.levels);
    gm().LevelCompletecall();
    EXPECT_FALSE(shown("RCCCanvas/LevelCmplete/NextBtn"));
    // Called directly, as the button is hidden: the refusal has to come from the handler itself.
    gm().NextBtn();
    step(0.05f);
    EXPECT_EQ(engine.statics<GameStatics>().LevelNus, options.levels);
    EXPECT_EQ(platform().store.getInt(keys::Nextbtn), 0);
    EXPECT_EQ(countOf("oneway4_next"), 0);
    EXPECT_TRUE(shown("RCCCanvas/LevelCmplete")) << "still on the completion panel";
}

TEST_F(PauseAndLeave, HomeLeavesForTheNamedSceneAndAPendingFreezeDiesWithTheLevel) {
    loadRunningLevel(1);
    gm().LevelFailedcall();
    // Short enough that the failure's delayed freeze is still pending when the level is left.
    step(0.5f);
    gm().LoadScene(scenes::MainMenuScene);
    EXPECT_EQ(engine.timeScale(), 1);
    EXPECT_EQ(engine.listenerVolume(), 1);
    EXPECT_TRUE(shown("RCCCanvas/Loading"));
    step(0.02f);
    EXPECT_EQ(scene().name(), scenes::MainMenuScene);
    step(1);
    EXPECT_EQ(engine.timeScale(), 1) << "the failure's freeze was cancelled with its level";
}

}  // namespace
}  // namespace tv::testing
