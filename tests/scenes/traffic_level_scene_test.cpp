/*
 * Plays levels of the game modes and checks the running scene against the level table. Most tests
 * walk kScenes, call play with a scene and a level number, then read the level controller through
 * gm(). The menu test reaches its levels by tapping buttons instead, and the truck test stages one
 * jump by hand. Held controls and stored flags outlast a scene, so a test that goes through
 * several modes has to reset or check them.
 */
#include "content/player_car.hpp"
#include "content/traffic_levels.hpp"
#include "level/GameMangerScript.hpp"
#include "level_scenes_fixture.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/autopilot.hpp"
#include "scenes/road_frame.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_statics.hpp"
#include "state/scene_names.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {
namespace {

TEST_F(LevelScenes, EveryLevelHasTheObjectsTagsAndPathsTheLevelRulesLookUp) {
    for (const ModeScene& m : kScenes) {
        for (const TrafficLevelSpec& level : trafficLevels(engine).of(m.mode).levels) {
            SCOPED_TRACE(std::string(m.scene) + " level " + std::to_string(level.levelNus));
            play(m, level.levelNus);
            for (const char* path : {"RCCCanvas/LevelCmplete/NextBtn", "RCCCanvas/GetExtraHits/CancelBtn",
                                     "RCCCanvas/GetExtraHits/GetBtn", "RCCCanvas/GetExtraTime/CancelBtn",
                                     "RCCCanvas/GetExtraTime/GetBtn", "RCCCanvas/NOSButtob"})
                EXPECT_NE(scene().findPath(path), nullptr) << path;
            for (const char* tag : {"newleft", "right", "ScoreText", "NOS"})
                EXPECT_NE(scene().findWithTag(tag), nullptr) << tag;
            EXPECT_NE(scene().find("HornButton"), nullptr);
            EXPECT_NE(scene().findWithTag("Destination"), nullptr);
            EXPECT_FALSE(scene().findAllWithTag("Spawn").empty());
            GameMangerScript& c = gm();
            EXPECT_TRUE(c.CurrentScoreText) << "tagged CST";
            EXPECT_TRUE(c.TotalScoreText) << "tagged TST";
            for (const Ref<GameObject>* set :
                 {&c.LevelComplete, &c.LevelFailed, &c.LevelPaused, &c.GetHitsPanel, &c.GetExtraTimePanel,
                  &c.PausButton, &c.DireactionText, &c.LoadImage, &c.JumpArrow, &c.TimeBonusAdd})
                EXPECT_TRUE(*set);
            // Asserted, not just expected, because the lines below dereference the vehicle.
            ASSERT_NE(c.CurrentPlayerVehicle.get(), nullptr);
            EXPECT_EQ(c.CurrentPlayerVehicle->name(), "Player");
            EXPECT_EQ(playerCarOf(scene()), c.PlayerCarrrrr.get());
            EXPECT_EQ(c.PlayerCamera->target(), c.CurrentPlayerVehicle.get());
            EXPECT_NE(c.carFlames.get(), nullptr);
            EXPECT_NEAR(c.CurrentPlayerVehicle->transform().heading(), 207.5f, 0.01f);
            // A limit of zero in the table means the level runs without a timer.
            EXPECT_EQ(c.useTimer, level.timeLimit > 0);
            EXPECT_EQ(c.UseCheckPoints, level.checkpoints);
            EXPECT_EQ(static_cast<int>(c.AiScript.size()), level.rivals);
            EXPECT_FALSE(scene().findObjectsOfType<TrafficController>().empty());
        }
    }
}

TEST_F(LevelScenes, OnlyTheLastLevelOfAModeHasNoNext) {
    for (const ModeScene& m : kScenes) {
        const std::vector<TrafficLevelSpec>& levels = trafficLevels(engine).of(m.mode).levels;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            SCOPED_TRACE(std::string(m.scene) + " " + std::to_string(levels[i].levelNus));
            play(m, levels[i].levelNus);
            // The position in the list decides, not levelNus: with three levels, indices 0 and 1
            // have the button on and index 2 has it off.
            EXPECT_EQ(gm().NexttBtn->activeSelf(), i + 1 < levels.size());
        }
    }
}

// The autopilot wins the first level of each mode on the scene as the test builds it; every level
// of every mode is the level audit's (tests/app/level_audit_test.cpp), run in processes of its own.
TEST_F(LevelScenes, TheFirstLevelOfEachModeIsWonByTheAutopilot) {
    for (const ModeScene& m : kScenes) {
        const int level = trafficLevels(engine).of(m.mode).firstLevel();
        SCOPED_TRACE(std::string(m.scene) + " level " + std::to_string(level));
        play(m, level);
        gm().CurrentPlayerVehicle->addComponent<Autopilot>();
        // Both flags are true while the level is undecided, and one turns false when it is won or
        // lost, so the loop ends at the first outcome or after 6000 frames, 120 seconds. Running
        // out of time leaves both true and fails the completion check.
        for (int i = 0; i < 50 * 120 && gm().LevelCompleteCallOnce && gm().LevelFailedCallOnce; ++i)
            engine.runFrame(0.02f);
        // Clears the held controls before the next mode is played.
        platform().driving.hold(0, 0, 0);
        EXPECT_FALSE(gm().LevelCompleteCallOnce) << "completed";
        EXPECT_TRUE(gm().LevelFailedCallOnce) << "not failed, hits left " << gm().TotalHits;
    }
}

TEST_F(LevelScenes, TheMenuStartsEachModesFirstLevelWithThePlayersCar) {
    // 99 lies above the thresholds that open the next mode (4, 6 and 8 in the mode table test), so
    // missing progress does not keep a button locked.
    for (const GameModeInfo& info : gameModes())
        platform().store.setInt(info.unlockKey, 99);
    // Same order as kScenes, because one index picks both the button and the scene expected from
    // it.
    const char* modeButtons[] = {"OneWay", "TwoWay", "Time", "Race"};
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(engine.loadSceneNow(scenes::MainMenuScene));
        engine.runFrame(0);
        for (const std::string& path :
             {std::string("MenuCanvas/MainPanel/PlayButton"),
              "MenuCanvas/LevelSelection/Modes/" + std::string(modeButtons[mode]) + "ModeButton",
              "MenuCanvas/LevelSelection/LevelArea/" + std::string(modeButtons[mode]) + "Levels/Level1"}) {
            ASSERT_NE(scene().findPath(path), nullptr) << path;
            ASSERT_NE(platform().ui.tap(*scene().findPath(path)), nullptr) << path;
            // A frame after each tap lets its effect, at the end the scene change, take place
            // before the next lookup.
            engine.runFrame(0.02f);
        }
        EXPECT_EQ(scene().name(), kScenes[mode].scene);
        EXPECT_EQ(engine.statics<GameStatics>().LevelNus,
                  trafficLevels(engine).of(kScenes[mode].mode).levels.front().levelNus);
        // Exactly one flag may be 1. activeMode takes the first flag at 1, so a one-way flag left
        // from the first round would hide a later mode.
        for (const GameModeInfo& info : gameModes())
            EXPECT_EQ(platform().store.getInt(info.flagKey), info.mode == kScenes[mode].mode ? 1 : 0);
        EXPECT_NE(scene().findObjectOfType<GameMangerScript>()->CurrentPlayerVehicle.get(), nullptr);
    }
}

TEST_F(LevelScenes, TheRampTruckStopsForTheJumpAndDrivesOnAfterIt) {
    play(kScenes[0], 3);
    GameObject* truck = scene().findPath("Level3/RampTurboTruck0");
    ASSERT_NE(truck, nullptr);
    for (TrafficController* car : scene().findObjectsOfType<TrafficController>())
        if (&car->gameObject() != truck)
            car->gameObject().setActive(false);
    const RoadFrame road = RoadFrame::levelRoad();
    auto& driver = *truck->getComponent<TrafficController>();
    // Run first, so that the countdown is over before truck and player are placed; the level
    // fixture waits the same 4.4 seconds.
    engine.runFor(4.4f, 0.02f);
    // The truck goes 300 along the road and the player 120, which leaves 180 between them for the
    // run-up.
    truck->transform().setPositionAndRotation(road.at(300, 0, 0.75f), road.facing());
    GameObject& player = *gm().CurrentPlayerVehicle;
    player.getComponent<Rigidbody>()->teleport(road.at(120, 0, 0.6f), road.facing());
    platform().driving.hold(1, 0, 0);
    float highest = 0;
    bool stopped = false;
    for (int i = 0; i < 50 * 25; ++i) {
        engine.runFrame(0.02f);
        highest = std::max(highest, player.transform().position().y);
        // Latched, because the truck has to be moving again by the end of the loop.
        stopped = stopped || driver.carSpeeddddd == 0;
    }
    platform().driving.hold(0, 0, 0);
    EXPECT_TRUE(stopped) << "the lorry stopped for the jump";
    EXPECT_GT(highest, 3.0f) << "up the ramp and over the lorry";
    EXPECT_FLOAT_EQ(driver.carSpeeddddd, 5.2f) << "and drove on";
    // Projecting the offset from the road's origin onto its direction gives the distance along the
    // road; 320 is 20 past the spot where the truck was placed.
    EXPECT_GT(glm::dot(player.transform().position() - road.origin, road.forward), 320)
        << "the player got past it";
}

}  // namespace
}  // namespace tv::testing
