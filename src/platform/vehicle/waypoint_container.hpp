#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace tv {

class GameObject;

/// A route: an ordered list of points, the active children of the container's object in
/// hierarchy order. Empty when created; scene content adds the points. Drivers ask for points every
/// physics step: the list is gathered again only when the scene's objects have changed.
class WaypointContainer : public Behaviour<WaypointContainer> {
  public:
    static constexpr const char* kTypeName = "WaypointContainer";

    /// Adds a point at the end, as a child object named "Waypoint N"; returns it.
    GameObject& addWaypoint(const glm::vec3& worldPosition);
    /// The route's points as they stand, for reading many of them in a row while no object comes,
    /// goes or is switched on or off (a driver's step): the list is looked up once.
    class Points {
      public:
        Points(const std::vector<GameObject*>& points, bool loop) : loop(loop), points_(&points) {}
        /// Number of points, >= 0.
        int count() const { return static_cast<int>(points_->size()); }
        /// World position of point `index` (wrapped into range); the origin when empty.
        glm::vec3 point(int index) const;
        /// World position of point `index`, 0..count() - 1: for an index known to be in range.
        glm::vec3 at(int index) const;

        bool loop;  ///< the route is closed: its last point leads on to its first

      private:
        const std::vector<GameObject*>* points_;
    };
    /// The points as they stand now (see Points).
    Points points() const { return {waypoints(), loop}; }

    /// The points' objects, in order.
    const std::vector<GameObject*>& waypoints() const;
    int count() const;
    /// World position of point `index` (wrapped into range); the origin when empty.
    glm::vec3 point(int index) const { return points().point(index); }

    bool loop = false;  ///< the route is closed: its last point leads on to its first

  private:
    mutable std::vector<GameObject*> points_;
    mutable uint64_t gatheredAt_ = 0;  ///< the scene's contents stamp when points_ was gathered; 0 never
};

}  // namespace tv
