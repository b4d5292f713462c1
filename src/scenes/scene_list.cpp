/*
 * Pairs each scene name with the builder that fills the scene. The traffic levels share one
 * factory, called here with the game mode, and its result is what gets registered; the other
 * scenes hand over their build function directly.
 */
#include "scenes/scene_list.hpp"

#include "platform/core/build_list.hpp"
#include "platform/core/scene.hpp"
#include "scenes/circuit_menu_scene.hpp"
#include "scenes/circuit_race_scene.hpp"
#include "scenes/front_scenes.hpp"
#include "scenes/main_menu_scene.hpp"
#include "scenes/sandbox_scene.hpp"
#include "scenes/traffic_level_scene.hpp"
#include "scenes/traffic_test_road.hpp"
#include "state/scene_names.hpp"

namespace tv {
void registerGameScenes(BuildList& list) {
    // The order of these calls fixes the scene numbers: an entry put before Level1 would move it
    // from 2 to 3.
    list.add(scenes::Splash, buildSplashScene);
    list.add(scenes::MainMenuScene, buildMainMenuScene);
    list.add(scenes::Level1, trafficLevelScene(GameMode::OneWay));
    list.add(scenes::TwoWayLevel1, trafficLevelScene(GameMode::TwoWay));
    list.add(scenes::RaceLevel1, trafficLevelScene(GameMode::Race));
    list.add(scenes::TimeLevel1, trafficLevelScene(GameMode::TimeLeft));
    list.add(scenes::MenuLive, buildCircuitMenuScene);
    list.add(scenes::MyScene, buildCircuitRaceScene);
    list.add(scenes::Sandbox, buildSandboxScene);
    list.add(scenes::TrafficTestRoad, buildTrafficTestRoad);
}

}  // namespace tv
