#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

/// Where a straight level road lies: positions along it (s, from the start line) and across it
/// (x, to the right of the driving direction), in scene units.
struct RoadFrame {
    /// The heading the traffic-racer roads run at: the level rules' fixed numbers (the nitro push,
    /// the heading window and its snap value, the wrong-way limit) are made for it.
    static constexpr float kHeading = 207.5f;
    /// The start line lies this far from the scene's origin along the road: the horn's push blends
    /// positions as vectors from the origin, which points it the intended way only far from it.
    static constexpr float kStartDistance = 1500;

    glm::vec3 origin{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};

    /// The frame of the traffic-racer roads.
    static RoadFrame levelRoad();

    /// The point `s` along and `x` across the road, `y` above it.
    glm::vec3 at(float s, float x, float y = 0) const {
        return origin + forward * s + right * x + glm::vec3(0, y, 0);
    }
    /// Facing along the road, or against it for oncoming traffic.
    glm::quat facing(bool oncoming = false) const;
    /// The heading of `facing`, degrees.
    float heading(bool oncoming = false) const { return oncoming ? kHeading - 180 : kHeading; }
};

}  // namespace tv
