#include "scenes/scene_list.hpp"

#include "platform/core/build_list.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenes/circuit_race_scene.hpp"
#include "scenes/placeholder_flow.hpp"
#include "scenes/sandbox_scene.hpp"
#include "scenes/traffic_level_scene.hpp"
#include "scenes/traffic_test_road.hpp"
#include "scenes/ui_builder.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

constexpr Color kBackdrop{0.07f, 0.09f, 0.13f, 1};

PlaceholderFlow& flowObject(Scene& scene, const char* next) {
    auto& flow = scene.createObject("SceneFlow").addComponent<PlaceholderFlow>();
    flow.nextScene = next;
    return flow;
}

// The start scene: the game's name, then on to the menu.
void buildSplash(Scene& scene) {
    flowObject(scene, scenes::MainMenuScene);
    GameObject& canvas = ui::canvas(scene, "SplashCanvas");
    ui::panel(scene, canvas, "Backdrop", kBackdrop);
    ui::label(scene, canvas, "Title", "TORVANTA", {0.5f, 0.55f}, {0, 0}, {900, 160}, 120,
              {1, 0.78f, 0.2f, 1});
    ui::label(scene, canvas, "Tagline", "highway traffic racing", {0.5f, 0.4f}, {0, 0}, {900, 60}, 36);
}

// Scenes whose content comes later: their name, and a way on.
SceneBuilder placeholder(const char* title, const char* next, const char* buttonCaption) {
    return [title, next, buttonCaption](Scene& scene) {
        PlaceholderFlow& flow = flowObject(scene, "");
        GameObject& canvas = ui::canvas(scene, "PlaceholderCanvas");
        ui::panel(scene, canvas, "Backdrop", kBackdrop);
        ui::label(scene, canvas, "Title", title, {0.5f, 0.7f}, {0, 0}, {1000, 100}, 64);
        Button& go = ui::button(scene, canvas, "GoButton", buttonCaption, {0.5f, 0.4f}, {0, 0}, {420, 90});
        go.addBinding(flow, "Open", Value(std::string(next)));
    };
}

// The menu until it is built: the sandbox, and the first level of each traffic-racer mode.
void buildMenuPlaceholder(Scene& scene) {
    PlaceholderFlow& flow = flowObject(scene, "");
    GameObject& canvas = ui::canvas(scene, "PlaceholderCanvas");
    ui::panel(scene, canvas, "Backdrop", kBackdrop);
    ui::label(scene, canvas, "Title", "Torvanta", {0.5f, 0.82f}, {0, 0}, {1000, 100}, 64);
    const char* modes[] = {"One-way traffic", "Two-way traffic", "Against the clock", "Race"};
    for (int i = 0; i < 4; ++i) {
        Button& play = ui::button(scene, canvas, "Mode" + std::to_string(i), modes[i], {0.5f, 0.64f},
                                  {0, -92.0f * i}, {460, 74});
        play.addBinding(flow, "Play", Value(i));
    }
    Button& drive = ui::button(scene, canvas, "GoButton", "Sandbox", {0.5f, 0.12f}, {0, 0}, {300, 64},
                               {0.3f, 0.33f, 0.4f, 1});
    drive.addBinding(flow, "Open", Value(std::string(scenes::Sandbox)));
}

}  // namespace

void registerGameScenes(BuildList& list) {
    list.add(scenes::Splash, buildSplash);
    list.add(scenes::MainMenuScene, buildMenuPlaceholder);
    list.add(scenes::Level1, trafficLevelScene(GameMode::OneWay));
    list.add(scenes::TwoWayLevel1, trafficLevelScene(GameMode::TwoWay));
    list.add(scenes::RaceLevel1, trafficLevelScene(GameMode::Race));
    list.add(scenes::TimeLevel1, trafficLevelScene(GameMode::TimeLeft));
    list.add(scenes::MenuLive, placeholder("Circuit race", scenes::MainMenuScene, "Menu"));
    list.add(scenes::MyScene, buildCircuitRaceScene);
    list.add(scenes::Sandbox, buildSandboxScene);
    list.add(scenes::TrafficTestRoad, buildTrafficTestRoad);
}

}  // namespace tv
