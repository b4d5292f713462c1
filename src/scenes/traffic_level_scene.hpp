#pragma once
#include "content/traffic_levels.hpp"
#include "platform/core/build_list.hpp"

namespace tv {

/// Builds a traffic-racer level scene: the level controller first, the road, every level of
/// `spec` under its own (inactive) root with its start, land, tunnels and bridges, traffic,
/// hazards, destination and, by mode, checkpoints or rivals, the player's cars, the follow camera
/// and the interface.
void buildTrafficLevelScene(Scene& scene, const TrafficSceneSpec& spec);

/// The builder of the level scene of `mode`, from the engine's level table (trafficLevels).
SceneBuilder trafficLevelScene(GameMode mode);

}  // namespace tv
