/*
 * Checks the state a level is in once it has loaded: what creation picks from the stored level,
 * mode and car, and what the manager's start puts into its fields, panels, store keys and
 * analytics. The choices are read during the load, so each test writes its keys or options first
 * and calls loadLevel after that. Steps are added where work done frame by frame is under test,
 * such as reading a leftover reward or turning the sky.
 */
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

using LevelStartup = LevelTest;

TEST_F(LevelStartup, EachModeSetsItsHitsSkyAndSelectorByLevelNumber) {
    struct Case {
        const char* scene;
        const char* flag;
        int level;
        int hits;
        // Name of the skybox in use; "scene_sky" means that the scene's own was left in place.
        const char* sky;
        bool selector;
        // The number is the level shifted by the mode's offset: one-way + 1, two-way - 2,
        // time-left - 4, race - 3. Two-way level 8 thus sends twoway6_start.
        const char* event;
    };
    // The levels sit on both sides of each change in hits. One-way goes from 5 to 10 between
    // levels 4 and 5 and back between 15 and 16; two-way drops back between 12 and 13, time-left
    // between 19 and 20, and race rises between 6 and 7. The control selector is expected for the
    // first one-way level alone.
    const Case cases[] = {
        {scenes::Level1, keys::OneWayLevels, 1, 5, "scene_sky", true, "oneway2_start"},
        {scenes::Level1, keys::OneWayLevels, 4, 5, "scene_sky", false, "oneway5_start"},
        {scenes::Level1, keys::OneWayLevels, 5, 10, "scene_sky", false, "oneway6_start"},
        {scenes::Level1, keys::OneWayLevels, 15, 10, "scene_sky", false, "oneway16_start"},
        {scenes::Level1, keys::OneWayLevels, 16, 5, "scene_sky", false, "oneway17_start"},
        {scenes::TwoWayLevel1, keys::TwoWayLevels, 3, 5, "sky_0", false, "twoway1_start"},
        {scenes::TwoWayLevel1, keys::TwoWayLevels, 8, 10, "sky_1", false, "twoway6_start"},
        {scenes::TwoWayLevel1, keys::TwoWayLevels, 12, 10, "sky_4", false, "twoway10_start"},
        {scenes::TwoWayLevel1, keys::TwoWayLevels, 13, 5, "scene_sky", false, "twoway11_start"},
        {scenes::TimeLevel1, keys::TimeLeftLevels, 19, 10, "scene_sky", false, "timeleft15_start"},
        {scenes::TimeLevel1, keys::TimeLeftLevels, 20, 5, "scene_sky", false, "timeleft16_start"},
        {scenes::RaceLevel1, keys::RaceModeLevels, 6, 5, "scene_sky", false, "racemode3_start"},
        {scenes::RaceLevel1, keys::RaceModeLevels, 7, 10, "scene_sky", false, "racemode4_start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
        // Clears the flag left by the previous case, since the store is kept between loads and the
        // mode is told by its flag.
        for (const GameModeInfo& mode : gameModes())
            platform().store.setInt(mode.flagKey, 0);
        loadLevel(c.scene, c.level, c.flag);
        EXPECT_EQ(gm().TotalHits, c.hits);
        EXPECT_EQ(textAt("RCCCanvas/Hits"), std::to_string(c.hits));
        EXPECT_EQ(scene().look.skybox->name, c.sky);
        EXPECT_EQ(shown("RCCCanvas/ControlSelector"), c.selector);
        EXPECT_EQ(countOf(c.event), 1);
    }
}

TEST_F(LevelStartup, TheCustomStartEventCarriesTheSceneNumber) {
    loadLevel(scenes::Level1, 2);
    // Level 2 is loaded both times, yet the two custom events differ, 0 and 3: their number comes
    // from the scene and not from the level.
    loadLevel(scenes::TimeLevel1, 2, nullptr);
    const auto& events = platform().analytics.events();
    // An assertion that ends the test, because front() on an empty list is undefined.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().name, "level_start_0");
    ASSERT_EQ(events.front().values.size(), 1u);
    EXPECT_EQ(events.front().values[0], (std::pair<std::string, int>("level_num", 0)));
    EXPECT_EQ(countOf("level_start_3"), 1) << "the time-left scene at build index 5";
}

TEST_F(LevelStartup, WithNoModeFlagOnlyTheCustomEventIsSent) {
    loadLevel(scenes::Level1, 1, nullptr);
    // Comparing the whole list also proves that no mode event was sent beside the custom one.
    EXPECT_EQ(eventNames(), std::vector<std::string>{"level_start_0"});
    // One-way level 1 does show the selector when its flag is set, so the level number alone is
    // not enough.
    EXPECT_FALSE(shown("RCCCanvas/ControlSelector"));
    EXPECT_EQ(gm().TotalHits, 5);
}

TEST_F(LevelStartup, CreationActivatesTheChosenLevelAndSpawnsTheCarAtItsStart) {
    struct Case {
        int level;
        int active;  ///< the level root switched on, -1 for none
        float spawnX;
    };
    // Each level starts 20 further along x, so level 3 is at 60. Zero, a negative number and 4,
    // one past the last level, switch no level on and put the car at the fallback of -50.
    const Case cases[] = {{1, 1, 20}, {3, 3, 60}, {0, -1, -50}, {4, -1, -50}, {-2, -1, -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        loadLevel(scenes::Level1, c.level);
        // Starts at Level0, which exists as an object but is never the active one. With active at
        // -1 no index matches, so every root must be off.
        for (int i = 0; i <= options.levels; ++i)
            EXPECT_EQ(object("Level" + std::to_string(i)).activeSelf(), i == c.active) << i;
        ASSERT_NE(player(), nullptr);
        EXPECT_NEAR(player()->transform().position().x, c.spawnX, 1e-3);
        EXPECT_NEAR(player()->transform().heading(), kRoadHeading, 1e-2);
    }
}

TEST_F(LevelStartup, TheChosenCarIsSpawnedAndAnIndexOutsideTheListGivesTheFirst) {
    struct Case {
        int selected;
        const char* make;
    };
    // The list holds two cars, so 2 is the first index past its end and -1 lies before its start.
    for (const Case& c : {Case{0, "Sedan"}, Case{1, "Hatch"}, Case{2, "Sedan"}, Case{-1, "Sedan"}}) {
        SCOPED_TRACE(c.selected);
        platform().store.setInt(keys::SelectedVehicle, c.selected);
        loadLevel(scenes::Level1, 1);
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->name(), "Player");
        EXPECT_TRUE(player()->compareTag("Player"));
        // The spawned object is named Player whatever its model, so the engine torque is what
        // tells the cars apart.
        EXPECT_EQ(car()->engineTorque, findCarModel(c.make)->engineTorque);
        // Camera and flames must refer to the car just spawned, not to one from an earlier load.
        EXPECT_EQ(gm().PlayerCamera->target(), player());
        EXPECT_EQ(gm().carFlames.get(), player()->findChild("NitroFlames"));
    }
}

TEST_F(LevelStartup, StartResetsTheLevelKeysAndALeftoverRewardGrantsNothing) {
    PrefStore& store = platform().store;
    // Leftovers of an earlier level. The start clears the first three keys, while TotalScore is
    // the player's balance and has to survive.
    store.setInt(keys::DoubleScore, 40);
    store.setInt(keys::CompleteScore, 40);
    store.setInt(keys::RewardWacthed, 1);
    store.setInt(keys::TotalScore, 100);
    engine.setTimeScale(0);
    loadLevel(scenes::Level1, 1);
    // Gives the manager frames in which it would grant the leftover reward if the start had not
    // cleared it.
    step(0.1f);
    EXPECT_EQ(store.getInt(keys::DoubleScore), 0);
    EXPECT_EQ(store.getInt(keys::CompleteScore), 0);
    EXPECT_EQ(store.getInt(keys::RewardWacthed), 0);
    EXPECT_EQ(store.getInt(keys::TotalScore), 100);
    EXPECT_EQ(engine.timeScale(), 1) << "a level always starts at normal speed";
}

TEST_F(LevelStartup, StartFindsItsInterfaceHidesThePanelsAndLocksTheCar) {
    loadLevel(scenes::Level1, 1);
    GameMangerScript& c = gm();
    // These references are looked up by object path, so renaming an object in the interface breaks
    // the lookup; the odd spellings are part of the paths.
    EXPECT_EQ(c.NexttBtn.get(), &object("RCCCanvas/LevelCmplete/NextBtn"));
    EXPECT_EQ(c.CancelBtn.get(), &object("RCCCanvas/GetExtraHits/CancelBtn"));
    EXPECT_EQ(c.CancelBtnn.get(), &object("RCCCanvas/GetExtraTime/CancelBtn"));
    EXPECT_EQ(c.HittBtnyes.get(), &object("RCCCanvas/GetExtraHits/GetBtn"));
    EXPECT_EQ(c.TimeBtnYes.get(), &object("RCCCanvas/GetExtraTime/GetBtn"));
    EXPECT_EQ(c.NOSBtn.get(), &object("RCCCanvas/NOSButtob"));
    EXPECT_EQ(c.NosImage.get(), object("RCCCanvas/NosGauge").getComponent<Image>());
    EXPECT_EQ(c.ScoreText.get(), object("RCCCanvas/Score").getComponent<Text>());
    EXPECT_EQ(c.CurrentScoreText.get(), object("RCCCanvas/LevelCmplete/LevelScore").getComponent<Text>());
    EXPECT_EQ(c.TotalScoreText.get(), object("RCCCanvas/LevelCmplete/Coins").getComponent<Text>());
    EXPECT_TRUE(c.hasAdvertHandle());
    for (const char* hidden : {"RCCCanvas/LevelPaused", "RCCCanvas/LevelCmplete", "RCCCanvas/LevelFailed",
                               "RCCCanvas/GetExtraHits", "RCCCanvas/GetExtraTime", "RCCCanvas/WrongWay"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("RCCCanvas/PauseButton"));
    // The car stays locked and the timer stopped after the start; neither is released by loading
    // alone.
    EXPECT_FALSE(car()->canControl);
    EXPECT_FALSE(c.StartTimer);
    EXPECT_FALSE(gm().carFlames->activeSelf());
    ASSERT_NE(c.blurEffect.get(), nullptr);
    EXPECT_FALSE(c.blurEffect->enabled());
    EXPECT_FLOAT_EQ(c.NosImage->fillAmount(), 1);
    EXPECT_EQ(adCalls(AdCallKind::HideBanner), 2) << "once, then again where adverts are available";
}

TEST_F(LevelStartup, TheWiredButtonsReachTheirHandlers) {
    loadRunningLevel(1);
    click("RCCCanvas/NOSButtob");
    EXPECT_TRUE(gm().FillBool) << "nitro";
    // The offer panels are not opened first: click() reaches a button's handler all the same.
    click("RCCCanvas/GetExtraHits/GetBtn");
    EXPECT_EQ(gm().RewardCounter, 1);
    click("RCCCanvas/GetExtraTime/GetBtn");
    // Accepting a second offer replaces the first, so only one reward is awaited at a time.
    EXPECT_EQ(gm().RewardCounter, 2);
    click("RCCCanvas/GetExtraTime/CancelBtn");
    EXPECT_EQ(gm().RewardCounter, 0);
    EXPECT_TRUE(shown("RCCCanvas/LevelFailed")) << "refusing an offer fails the level";
}

TEST_F(LevelStartup, TheLastLevelOfAModeOffersNoNext) {
    for (int level = 1; level <= options.levels; ++level) {
        SCOPED_TRACE(level);
        loadLevel(scenes::Level1, level);
        // Reads the button's own switch, because the completion panel around it is still hidden
        // after the start.
        EXPECT_EQ(object("RCCCanvas/LevelCmplete/NextBtn").activeSelf(), level < options.levels);
    }
}

TEST_F(LevelStartup, ATurningSkyIsTheOneChosenForTheLevel) {
    // Set before loadLevel, so the manager already has these values when it starts.
    options.extra = [](Scene&, GameMangerScript& gm) {
        gm.RotateSkybox = true;
        gm.skyboxRotationSpeed = 3;
    };
    loadLevel(scenes::TwoWayLevel1, 9, keys::TwoWayLevels);
    ASSERT_NE(gm().currentSkyboxx, nullptr);
    EXPECT_EQ(gm().currentSkyboxx->name, "sky_2");
    step(2);
    // The angle is the engine's scaled time multiplied by the speed: a clock at 2 s gives 2 * 3 =
    // 6. It is compared with the clock itself, so time spent on loading does not matter.
    EXPECT_NEAR(gm().currentSkyboxx->getFloat("_Rotation"), engine.time().time * 3, 1e-3);
    const float frozenAt = gm().currentSkyboxx->getFloat("_Rotation");
    // With a scale of 0 the clock stops, and the angle derived from it stops too.
    engine.setTimeScale(0);
    step(1);
    EXPECT_FLOAT_EQ(gm().currentSkyboxx->getFloat("_Rotation"), frozenAt)
        << "the sky stands still when frozen";
}

}  // namespace
}  // namespace tv::testing
