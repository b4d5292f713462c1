#include "platform/vehicle/waypoint_container.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace tv {

GameObject& WaypointContainer::addWaypoint(const glm::vec3& worldPosition) {
    GameObject& point =
        scene().createObject("Waypoint " + std::to_string(gameObject().children().size()), &gameObject());
    point.transform().setPosition(worldPosition);
    return point;
}

const std::vector<GameObject*>& WaypointContainer::waypoints() const {
    // The stamp moves whenever an object is made, destroyed, moved under another or switched on
    // or off: whatever could change which points there are.
    const uint64_t stamp = scene().contentsStamp();
    if (stamp != gatheredAt_) {
        points_ = pathPoints(gameObject());
        gatheredAt_ = stamp;
    }
    return points_;
}

int WaypointContainer::count() const {
    return static_cast<int>(waypoints().size());
}

glm::vec3 WaypointContainer::Points::point(int index) const {
    const std::vector<GameObject*>& points = *points_;
    if (points.empty())
        return glm::vec3(0);
    const int n = static_cast<int>(points.size());
    return points[static_cast<std::size_t>(((index % n) + n) % n)]->transform().position();
}

glm::vec3 WaypointContainer::Points::at(int index) const {
    return (*points_)[static_cast<std::size_t>(index)]->transform().position();
}

}  // namespace tv
