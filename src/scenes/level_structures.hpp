#pragma once
#include "content/traffic_levels.hpp"
#include "scenes/level_road.hpp"

namespace tv {

class GameObject;
class Scene;

/// A tunnel through a hill over `stretch` of the road, under `parent`: the tunnel's sections
/// with their lamps, the hill over it, the "tunnelStart" volume before its mouth and the
/// "tunnelExit" volume past its far end. The hill is out of bounds ("Spawn", a car that lands on
/// it is off the road) down to the road: the car's tunnel control switches that volume off
/// between the two markers. Returns the hill's volume.
GameObject& buildTunnel(Scene& scene, GameObject& parent, const RoadLayout& road,
                        const LevelStretch& stretch);

/// A steel bridge carrying the road over a river along `stretch`, under `parent`: the deck, the
/// piers, the trusses along both sides, the water and its banks. The level's land leaves the
/// river's stretch open.
void buildBridge(Scene& scene, GameObject& parent, const RoadLayout& road, const LevelStretch& stretch,
                 const glm::vec3& bankColour);

/// How far from a tunnel's ends its hill reaches along the road, scene units: no tree stands there.
inline constexpr float kHillOverhang = 0;
/// How far either side of a bridge's stretch its river banks reach along the road, scene units.
inline constexpr float kBankWidth = 8;

}  // namespace tv
