#include "scenes/placeholder_flow.hpp"

#include "content/traffic_levels.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/surface/platform.hpp"
#include "state/game_statics.hpp"
#include "state/level_scenes.hpp"
#include "state/scene_names.hpp"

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

void PlaceholderFlow::Play(int mode) {
    if (mode < 0 || mode >= static_cast<int>(gameModes().size()))
        return;
    const GameModeInfo& chosen = gameModes()[static_cast<std::size_t>(mode)];
    for (const GameModeInfo& info : gameModes())
        platform().store.setInt(info.flagKey, info.mode == chosen.mode ? 1 : 0);
    const TrafficSceneSpec& spec = trafficLevels(engine()).of(chosen.mode);
    if (spec.levels.empty())
        return;
    statics<GameStatics>().LevelNus = spec.levels.front().levelNus;
    engine().loadScene(levelSceneOf(chosen.mode));
}

}  // namespace tv
