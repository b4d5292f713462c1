/*
 * Runs a loaded race frame by frame and checks its state at chosen moments, from the countdown
 * through timer, warnings, pause and outcome to the switch to another scene. Sixty frames make one
 * second, and many checks sit just before and just after something is due. Start-up happens inside
 * loadRace, so scene settings go into options.extra beforehand. Pausing and winning act through
 * the engine's time scale and listener volume, which the tests read beside the panels.
 */
#include <cmath>

#include "circuit/circuit_levels.hpp"
#include "level/RCCButtons.hpp"
#include "race_fixture.hpp"

namespace tv::testing {
namespace {

using GamePlayTest = RaceTest;

TEST_F(GamePlayTest, StartUpReadsTheStoredRaceAndHoldsEveryCarThroughTheCountdown) {
    loadRace(2, 1, 4);
    GamePlay& gp = race();
    EXPECT_EQ(gp.SelectedTrackNo, 2);
    EXPECT_TRUE(gp.UseReverseTrack);
    EXPECT_EQ(gp.TotalAIVehcles, 4);
    EXPECT_FLOAT_EQ(gp.topspeed, 150);
    EXPECT_FLOAT_EQ(gp.maxtorque, 7000);
    EXPECT_FLOAT_EQ(gp.Traffictopspeed, 30);
    ASSERT_EQ(gp.AIVehicleScripts.size(), 4u);
    EXPECT_EQ(gp.Carpositions.size(), 5u);
    EXPECT_EQ(text(gp.RaceInfo), "3");
    // True only while the player and every opponent are held. After GO the cars are checked one by
    // one instead, because a single released car would already make this false.
    auto held = [&] {
        bool all = !player()->getComponent<VehicleController>()->canControl;
        for (const Ref<VehicleController>& c : gp.AIVehicleScripts)
            all = all && !c->canControl;
        return all;
    };
    EXPECT_TRUE(held());
    frames(60);
    EXPECT_EQ(text(gp.RaceInfo), "2");
    frames(60);
    EXPECT_EQ(text(gp.RaceInfo), "1");
    EXPECT_TRUE(held());
    // The extra frame takes the run past the three-second mark: 60 + 60 + 61 frames are 181, a
    // little over 3 s.
    frames(61);
    EXPECT_EQ(text(gp.RaceInfo), "GO");
    EXPECT_FALSE(player()->getComponent<VehicleController>()->canControl == false);
    for (const Ref<VehicleController>& c : gp.AIVehicleScripts)
        EXPECT_TRUE(c->canControl);
    frames(61);
    EXPECT_EQ(text(gp.RaceInfo), "");
}

TEST_F(GamePlayTest, TheDrivingButtonsHideJustAfterStartUpAndComeBackAtGo) {
    loadRace(1);
    auto imagesOn = [&] {
        // The buttons come from a list shared through the engine's statics. It must not be empty,
        // since the loop would then report every image as on.
        const std::vector<Ref<Button>>& buttons = engine.statics<RCCButtonsStatics>().rccUIButtons;
        EXPECT_FALSE(buttons.empty());
        bool on = true;
        for (const Ref<Button>& b : buttons)
            on = on && b->targetImage()->enabled();
        return on;
    };
    frames(2);
    EXPECT_FALSE(imagesOn());
    // This makes 172 frames or 2.87 s, still before GO; the 12 that follow make 184, or 3.07 s,
    // just after it.
    frames(170);
    EXPECT_FALSE(imagesOn());
    frames(12);
    EXPECT_TRUE(imagesOn());
}

TEST_F(GamePlayTest, StartUpHidesThePanelsAndArrowsAndShowsThePauseButton) {
    loadRace(3);
    GamePlay& gp = race();
    EXPECT_TRUE(shown(gp.PauseBtn));
    for (const Ref<GameObject>* hidden :
         {&gp.LevelComplete, &gp.LevelFailed, &gp.LevelPaused, &gp.RightArrow, &gp.LeftArrow, &gp.LapInfoTxt})
        EXPECT_FALSE(shown(*hidden));
    // A pause or a win sets both of these to 0 on the engine, so a new race has to begin with them
    // at 1.
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    EXPECT_FLOAT_EQ(engine.listenerVolume(), 1);
}

TEST_F(GamePlayTest, WithoutCollisionsThePlayersLayerPassesThroughOpponentsAndTraffic) {
    loadRace(1);
    PhysicsWorld& physics = platform().physics;
    EXPECT_FALSE(physics.layersCollide(gameLayers::RaceOpponents, gameLayers::RacePlayer));
    EXPECT_FALSE(physics.layersCollide(gameLayers::RacePlayer, gameLayers::RaceTraffic));
    EXPECT_TRUE(physics.layersCollide(gameLayers::RaceOpponents, gameLayers::RaceTraffic));
}

TEST_F(GamePlayTest, TheTimerShowsMinutesSecondsAndHundredthsAndTurnsRedOnceUnderHalfAMinute) {
    options.extra = [](Scene&, GamePlay& gp) {
        gp.useTimer = true;
        gp.timer = 75.5f;
    };
    loadRace(1);
    GamePlay& gp = race();
    // After the frame 75.505 s are left: 1 minute, 15 seconds and 50 hundredths. The extra 0.005
    // keeps rounding from showing 49.
    gp.timer = 75.505f + kFrame;  // the display shows the time after this frame's step
    frames(1);
    EXPECT_EQ(text(gp.TimeShow), "01:15:50");
    EXPECT_EQ(gp.minutes, 1);
    EXPECT_EQ(gp.seconds, 15);
    UiAnimation* pulse = gp.TimeShow->getComponent<UiAnimation>();
    EXPECT_NE(gp.TimeShow->color(), colors::kRed);
    // One frame leaves 30.033 s, still second 30 and not red. Six more leave 29.933 s, which turns
    // the text red and starts the pulse.
    gp.timer = 30.05f;
    frames(1);
    EXPECT_EQ(gp.seconds, 30);
    EXPECT_NE(gp.TimeShow->color(), colors::kRed);
    EXPECT_FALSE(pulse->enabled());
    frames(6);
    EXPECT_EQ(gp.seconds, 29);
    EXPECT_EQ(gp.TimeShow->color(), colors::kRed);
    EXPECT_TRUE(pulse->enabled());
    // It keeps counting past zero and does nothing about it.
    gp.timer = 0.02f;
    // 0.02 s less six frames, or 0.1 s, is -0.08: minutes and seconds come out as 0 and the sign
    // shows in the hundredths.
    frames(6);
    EXPECT_LT(gp.timer, 0);
    EXPECT_EQ(text(gp.TimeShow), "00:00:-08");
    EXPECT_FALSE(shown(gp.LevelFailed));
}

TEST_F(GamePlayTest, TheTimerStandsWhilePausedOrAfterTheMissionIsCompleteAndWithoutATimer) {
    options.extra = [](Scene&, GamePlay& gp) {
        gp.useTimer = true;
        gp.timer = 90;
    };
    loadRace(1);
    GamePlay& gp = race();
    frames(6);
    const float running = gp.timer;
    EXPECT_NEAR(running, 90 - 0.1f, 1e-3f);
    gp.PauseTime = true;
    frames(6);
    EXPECT_FLOAT_EQ(gp.timer, running);
    // Cleared before the next flag is set, so that each condition is shown to stop the timer by
    // itself.
    gp.PauseTime = false;
    gp.MissionCompletes = true;
    frames(6);
    EXPECT_FLOAT_EQ(gp.timer, running);
    gp.MissionCompletes = false;
    gp.useTimer = false;
    frames(6);
    EXPECT_FLOAT_EQ(gp.timer, running);
}

TEST_F(GamePlayTest, TheSkyTurnsWithTheRunningTimeWhenItIsMadeToTurn) {
    options.extra = [](Scene& s, GamePlay& gp) {
        s.look.skybox = std::make_shared<Material>("sky");
        gp.RotateSkybox = true;
        gp.skyboxRotationSpeed = 2;
    };
    loadRace(1);
    frames(30);
    EXPECT_EQ(race().currentSkybox, scene().look.skybox);
    // The angle follows from the engine's clock, speed times time: at 5 s a speed of 2 gives 10.
    EXPECT_NEAR(scene().look.skybox->getFloat("_Rotation"), 2 * engine.time().time, 1e-3);
}

TEST_F(GamePlayTest, TurnWarningsShowTheirArrowAndBothGoThreeSecondsLater) {
    loadRace(1);
    GamePlay& gp = race();
    gp.ShowMessage(1);
    EXPECT_TRUE(shown(gp.RightArrow));
    EXPECT_FALSE(shown(gp.LeftArrow));
    gp.ShowMessage(2);
    EXPECT_TRUE(shown(gp.LeftArrow));
    frames(185);
    EXPECT_FALSE(shown(gp.RightArrow));
    EXPECT_FALSE(shown(gp.LeftArrow));
    // Any other number shows nothing, and still clears both 3 s later.
    gp.RightArrow->setActive(true);
    // 3 raises no arrow, so the right one was switched on by hand to make the later clearing
    // visible. It is still there after 170 frames, 2.83 s, and gone after 185, 3.08 s.
    gp.ShowMessage(3);
    EXPECT_FALSE(shown(gp.LeftArrow));
    frames(170);
    EXPECT_TRUE(shown(gp.RightArrow));
    frames(15);
    EXPECT_FALSE(shown(gp.RightArrow));
}

TEST_F(GamePlayTest, AWinShowsItsPanelSilencesTheRaceAndFreezesItASecondLater) {
    loadRace(1);
    GamePlay& gp = race();
    frames(300);
    gp.MissionComplete();
    EXPECT_TRUE(shown(gp.LevelComplete));
    for (const Ref<GameObject>* hidden : {&gp.PauseBtn, &gp.Camraoption, &gp.LevelFailed, &gp.LevelPaused})
        EXPECT_FALSE(shown(*hidden));
    EXPECT_FLOAT_EQ(engine.listenerVolume(), 0);
    // An outcome drops its own flag when it is taken and leaves the other's true; the next test
    // uses this to tell which one was refused.
    EXPECT_FALSE(gp.LevelClearAd);
    EXPECT_TRUE(gp.MissionFailedAd);
    // 58 frames are 0.97 s and 62 are 1.03 s, either side of the one-second freeze.
    frames(58);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    frames(4);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
}

TEST_F(GamePlayTest, WhicheverOutcomeComesFirstStands) {
    loadRace(1);
    GamePlay& gp = race();
    platform().store.setInt(keys::CurrentLevel, 3);
    gp.MissionFailed();
    EXPECT_FALSE(gp.MissionFailedAd);
    gp.MissionComplete();
    EXPECT_TRUE(shown(gp.LevelFailed));
    EXPECT_FALSE(shown(gp.LevelComplete));
    EXPECT_TRUE(gp.LevelClearAd);
    // A refused win must not unlock anything either. In the second race the win counts, and with
    // level 3 current the stored value becomes 3 + 1 = 4.
    EXPECT_EQ(platform().store.getInt(keys::UnlockedEasyModeLevels), 0);

    loadRace(1);
    GamePlay& again = race();
    again.MissionComplete();
    again.MissionFailed();
    EXPECT_TRUE(shown(again.LevelComplete));
    EXPECT_FALSE(shown(again.LevelFailed));
    EXPECT_TRUE(again.MissionFailedAd);
    EXPECT_EQ(platform().store.getInt(keys::UnlockedEasyModeLevels), 4);
}

TEST_F(GamePlayTest, AWinWritesNothingWhenLevelsAreNotToBeUnlocked) {
    options.extra = [](Scene&, GamePlay& gp) { gp.UnlockLevel = false; };
    loadRace(1);
    platform().store.setInt(keys::CurrentLevel, 7);
    // Taken after the current level is stored, so that a difference can only come from the win.
    const auto before = platform().store.all();
    race().MissionComplete();
    EXPECT_TRUE(shown(race().LevelComplete));
    EXPECT_EQ(platform().store.all(), before);
}

TEST_F(GamePlayTest, PauseFreezesAndSilencesTheRaceAndResumeGivesItBack) {
    loadRace(1);
    GamePlay& gp = race();
    gp.Pausebutton(gp.LevelPaused.get());
    EXPECT_TRUE(shown(gp.LevelPaused));
    EXPECT_FALSE(shown(gp.PauseBtn));
    EXPECT_FALSE(shown(gp.Camraoption));
    EXPECT_FLOAT_EQ(engine.timeScale(), 0);
    EXPECT_FLOAT_EQ(engine.listenerVolume(), 0);
    // Four seconds are longer than the whole countdown, so one that ignored the time scale would
    // be over by now.
    frames(240);
    EXPECT_EQ(text(gp.RaceInfo), "3");  // the countdown stands too
    gp.ResumeButton(gp.LevelPaused.get());
    EXPECT_FALSE(shown(gp.LevelPaused));
    EXPECT_TRUE(shown(gp.PauseBtn));
    EXPECT_TRUE(shown(gp.Camraoption));
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    EXPECT_FLOAT_EQ(engine.listenerVolume(), 1);
}

// The bar steps once at once and then every 0.07 s; the scene switch waits for 100 however soon
// the scene itself is ready.
TEST_F(GamePlayTest, LeavingRunsTheLoadingBarToAHundredBeforeTheNextSceneOpens) {
    loadRace(1);
    GamePlay& gp = race();
    gp.MissionComplete();
    frames(70);  // frozen behind the panel
    ASSERT_FLOAT_EQ(engine.timeScale(), 0);
    gp.RestartLevel();
    EXPECT_FLOAT_EQ(engine.timeScale(), 1);
    EXPECT_TRUE(shown(gp.LoadImage));
    EXPECT_FLOAT_EQ(gp.loadingProgress(), 1);
    EXPECT_EQ(text(gp.LoadingText), "1%");
    gp.RestartLevel();  // a second press starts nothing more
    // Turns empty once the race is destroyed, which marks the scene switch. gp refers to that same
    // race and must not be used after the loop below.
    const Ref<GamePlay> leavingRace(&gp);
    frames(60 * 3);
    // 3 s hold 42 steps of 0.07 s, and with the first one the bar stands near 43. A second press
    // that started another run would put it near 86.
    const float partWay = gp.loadingProgress();
    EXPECT_GT(partWay, 40);
    EXPECT_LT(partWay, 50);
    EXPECT_EQ(text(gp.LoadingText), std::to_string(static_cast<int>(partWay)) + "%");
    // The hundredth step comes 99 steps of 0.07 s after the first, and the switch with it.
    double opened = 0;
    while (leavingRace && engine.time().time < 60) {
        frames(1);
        opened += kFrame;
    }
    EXPECT_FALSE(leavingRace);
    // opened leaves out the 180 frames run before the loop, hence the added 3.
    EXPECT_NEAR(opened + 3, 6.93, 0.05);
    EXPECT_EQ(scene().name(), scenes::MyScene);
    EXPECT_FALSE(shown(race().LoadImage));
}

TEST_F(GamePlayTest, EveryWayHomeEndsInTheCircuitMenuAndNextStoresTheNextLevel) {
    for (const char* asked : {"MainMenuScene", "Level1", ""}) {
        SCOPED_TRACE(asked);
        loadRace(1);
        race().LoadScene(asked);
        frames(60 * 8);
        EXPECT_EQ(scene().name(), scenes::MenuLive);
    }
    platform().store.setInt(keys::CurrentLevel, 12);
    loadRace(1);
    race().NextBtn();
    // The first press has already begun to leave, so this one must not count: 12 becomes 13 and
    // not 14.
    race().NextBtn();
    EXPECT_EQ(platform().store.getInt(keys::CurrentLevel), 13);
    frames(60 * 8);
    EXPECT_EQ(scene().name(), scenes::MenuLive);
}

}  // namespace
}  // namespace tv::testing
