#pragma once
#include <optional>
#include <string_view>

#include "state/game_mode.hpp"

namespace tv {

/// The level scene of a traffic-racer mode: "Level1", "TwoWayLevel1", "TimeLevel1", "RaceLevel1".
const char* levelSceneOf(GameMode mode);
/// The mode whose levels the scene named `scene` holds; none for any other scene.
std::optional<GameMode> modeOfLevelScene(std::string_view scene);

}  // namespace tv
