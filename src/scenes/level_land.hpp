#pragma once
#include "content/traffic_levels.hpp"
#include "scenes/level_road.hpp"

namespace tv {

class GameObject;
class Scene;

/// What a level's land holds that its rules reach.
struct LevelLand {
    GameObject* scenery = nullptr;     ///< what stands by the road (a tunnel hides it from inside)
    GameObject* tunnelHill = nullptr;  ///< the first tunnel's out-of-bounds hill, or nullptr
};

/// The land of one level under `levelRoot`, in the scene's look: the fields (open over a river),
/// what stands along the road for its kind of scenery (trees and farms, forest, towers and street
/// lamps, palms and the sea), hills on the skyline, and the level's tunnels and bridges. Laid out
/// the same way every time the level loads.
LevelLand buildLevelLand(Scene& scene, GameObject& levelRoot, const RoadLayout& road,
                         const TrafficLevelSpec& level, const LevelLook& look);

}  // namespace tv
