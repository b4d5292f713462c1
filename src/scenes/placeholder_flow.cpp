/*
 * Logs the scene's name at start and, if a next scene is set, schedules a single timed load of it;
 * buttons can also load a scene by name.
 */
#include "scenes/placeholder_flow.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace tv {

void PlaceholderFlow::start() {
    log().info("scene " + scene().name() + " is a placeholder");
    if (!nextScene.empty())
        invoke(&PlaceholderFlow::MoveOn, delay);
}

void PlaceholderFlow::MoveOn() {
    engine().loadScene(nextScene);
}

void PlaceholderFlow::Open(const std::string& sceneName) {
    engine().loadScene(sceneName);
}

}  // namespace tv
