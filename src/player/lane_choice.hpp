#pragma once
#include <span>

#include "player/road_watch.hpp"

namespace tv {

/// Where the driver is and what it can do, in the road's terms.
struct DriverState {
    float s = 0;              ///< along the road, scene units
    float x = 0;              ///< across it, scene units
    float speed = 0;          ///< along the road, units per second
    float topSpeed = 40;      ///< units per second the car can reach
    float halfLength = 2.3f;  ///< scene units
    float halfWidth = 1.0f;   ///< scene units
    int lane = 0;             ///< the lane it keeps to or is moving into (index into the lanes)
};

/// A gate the driver must pass through: its place on the road and how wide it is.
struct RoadGate {
    float s = 0;
    float x = 0;
    float halfWidth = 7;
};

/// What the driver does next.
struct LanePlan {
    int lane = 0;          ///< the lane to keep to or move into
    float safeSpeed = 0;   ///< units per second it may drive at, for what is ahead of it
    float clearAhead = 0;  ///< free road ahead in the lane taken, scene units (capped)
    float gapAhead = 0;    ///< to the next thing ahead in its way, scene units (capped)
    bool boxedIn = false;  ///< held up by something ahead with no lane to get round it
};

/// Marks the cars that a closed stretch (a hazard) a little way ahead in their lane will make
/// move over into a neighbouring lane.
void markMergingCars(std::span<SeenObstacle> seen);

/// How far ahead the driver plans, scene units: the caps of `clearAhead` and `gapAhead`.
inline constexpr float kPlanningReach = 250;

/// Picks the lane with the most progress over the next few seconds that the car can reach without
/// touching anything on the way, and the speed that stops it short of what lies ahead in the
/// lanes it is in or moving into. The lanes are offsets across the road; `gates` ahead restrict
/// the lanes near them.
LanePlan chooseLane(const DriverState& driver, std::span<const float> lanes,
                    std::span<const SeenObstacle> seen, std::span<const RoadGate> gates);

}  // namespace tv
