/*
 * Translates between modes and scene names. The way back tries each mode's name in turn, so a
 * scene changed in the switch is followed in both directions.
 */
#include "state/level_scenes.hpp"

#include "state/scene_names.hpp"

namespace tv {

const char* levelSceneOf(GameMode mode) {
    switch (mode) {
        case GameMode::OneWay:
            return scenes::Level1;
        case GameMode::TwoWay:
            return scenes::TwoWayLevel1;
        case GameMode::TimeLeft:
            return scenes::TimeLevel1;
        case GameMode::Race:
            return scenes::RaceLevel1;
    }
    // Reached only by a value outside the enum.
    return scenes::Level1;
}

std::optional<GameMode> modeOfLevelScene(std::string_view scene) {
    for (const GameModeInfo& info : gameModes())
        if (scene == levelSceneOf(info.mode))
            return info.mode;
    return std::nullopt;
}

}  // namespace tv
