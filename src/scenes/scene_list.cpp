#include "scenes/scene_list.hpp"

#include "platform/core/build_list.hpp"
#include "platform/core/scene.hpp"
#include "scenes/placeholder_flow.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

SceneBuilder placeholder(const char* next = "") {
    return [next](Scene& scene) {
        GameObject& flow = scene.createObject("SceneFlow");
        flow.addComponent<PlaceholderFlow>().nextScene = next;
    };
}

}  // namespace

void registerGameScenes(BuildList& list) {
    list.add(scenes::Splash, placeholder(scenes::MainMenuScene));
    list.add(scenes::MainMenuScene, placeholder());
    list.add(scenes::Level1, placeholder());
    list.add(scenes::TwoWayLevel1, placeholder());
    list.add(scenes::RaceLevel1, placeholder());
    list.add(scenes::TimeLevel1, placeholder());
    list.add(scenes::MenuLive, placeholder());
    list.add(scenes::MyScene, placeholder());
    list.add(scenes::Sandbox, placeholder());
}

}  // namespace tv
