#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace tv {

class GameObject;

/// A route: an ordered list of points, the active children of the container's object in
/// hierarchy order. Empty when created; scene content adds the points.
class WaypointContainer : public Behaviour<WaypointContainer> {
  public:
    static constexpr const char* kTypeName = "WaypointContainer";

    /// Adds a point at the end, as a child object named "Waypoint N"; returns it.
    GameObject& addWaypoint(const glm::vec3& worldPosition);
    /// The points' objects, in order.
    std::vector<GameObject*> waypoints() const;
    int count() const;
    /// World position of point `index` (wrapped into range); the origin when empty.
    glm::vec3 point(int index) const;
};

}  // namespace tv
