#pragma once
#include <vector>

#include "scenes/level_road.hpp"
#include "scenes/traffic_level_table.hpp"

namespace tv {

class AICarStraightScript;
class GameObject;
class Scene;

/// Where a level's lanes are closed for road works: each closure shuts one lane for a stretch.
struct RoadWorks {
    float at = 0;  ///< where the closure begins, along the road
    int lane = 0;
    static constexpr float kLength = 36;  ///< closed stretch, scene units
};

/// The closures of a level: the left and right lanes in turn on a one-way road, the outer lane
/// of the player's side on a two-way road.
std::vector<RoadWorks> roadWorksOf(const RoadLayout& road, const TrafficLevelSpec& level);

/// The cars of a level under `levelRoot`: traffic along every lane (on paths that merge round
/// the road works), oncoming traffic on a two-way road, and a ramp truck where the level has one.
/// `freeLane` carries no traffic (the rivals' lane in a race), -1 for none.
void buildTraffic(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const TrafficLevelSpec& level,
                  const std::vector<RoadWorks>& works, int freeLane);

/// Road-works barriers with the crash volume ("Crash") in front of them.
void buildRoadWorks(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const RoadWorks& works);

/// The level's rivals in `lane`, just ahead of the start line, driving to the destination; each
/// fails the player's level when it gets there first. Returned for the level controller's list.
std::vector<AICarStraightScript*> buildRivals(Scene& scene, GameObject& levelRoot, const RoadLayout& road,
                                              const TrafficLevelSpec& level, int lane);

}  // namespace tv
