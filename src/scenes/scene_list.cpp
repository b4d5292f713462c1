#include "scenes/scene_list.hpp"

#include "platform/core/build_list.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenes/front_scenes.hpp"
#include "scenes/main_menu_scene.hpp"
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

}  // namespace

void registerGameScenes(BuildList& list) {
    list.add(scenes::Splash, buildSplashScene);
    list.add(scenes::MainMenuScene, buildMainMenuScene);
    list.add(scenes::Level1, trafficLevelScene(GameMode::OneWay));
    list.add(scenes::TwoWayLevel1, trafficLevelScene(GameMode::TwoWay));
    list.add(scenes::RaceLevel1, trafficLevelScene(GameMode::Race));
    list.add(scenes::TimeLevel1, trafficLevelScene(GameMode::TimeLeft));
    list.add(scenes::MenuLive, buildCircuitMenuPlaceholder);
    list.add(scenes::MyScene, placeholder("Circuit race", scenes::MenuLive, "Back"));
    list.add(scenes::Sandbox, buildSandboxScene);
    list.add(scenes::TrafficTestRoad, buildTrafficTestRoad);
}

}  // namespace tv
