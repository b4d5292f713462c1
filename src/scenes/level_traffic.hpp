#pragma once
#include <vector>

#include "content/traffic_levels.hpp"
#include "scenes/level_road.hpp"

namespace tv {

class AICarStraightScript;
class GameObject;
class Scene;

/// A lane a level closes for a stretch: road works, or a barrier across it.
struct LaneClosure {
    HazardKind kind = HazardKind::RoadWorks;
    float at = 0;      ///< where the closure begins, along the road
    float length = 0;  ///< scene units
    int lane = 0;
    static constexpr float kWorksLength = 36;
    static constexpr float kBarrierLength = 4;
};

/// The closures of a level. A hazard that names no lane takes the table's turn: the left and the
/// right lanes in turn on a one-way road, the outer lane of the player's side on a two-way road.
std::vector<LaneClosure> closuresOf(const RoadLayout& road, const TrafficLevelSpec& level);

/// The cars of a level under `levelRoot`: traffic along every lane of the player's side (on paths
/// that merge round the closures, in the level's mix of bodies, the lorries "TurboTruck"s),
/// oncoming traffic on a two-way road, the lorries with jump ramps, and the lane zones that retag
/// traffic for the horn ("limit" on the left lanes, "limit1" on the right ones). `freeLane` carries
/// no traffic (the rivals' lane in a race), -1 for none.
void buildTraffic(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const TrafficLevelSpec& level,
                  const std::vector<LaneClosure>& closures, int freeLane);

/// A closure's barriers and cones, with the crash volume ("Crash") over the closed stretch.
void buildClosure(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const LaneClosure& closure);

/// The level's rivals in `lane`, just ahead of the start line, driving to the destination; each
/// fails the player's level when it gets there first. Returned for the level controller's list.
std::vector<AICarStraightScript*> buildRivals(Scene& scene, GameObject& levelRoot, const RoadLayout& road,
                                              const TrafficLevelSpec& level, int lane);

}  // namespace tv
