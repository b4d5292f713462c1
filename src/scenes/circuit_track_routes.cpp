#include "scenes/circuit_track_routes.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "circuit/GamePlay.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/vehicle/waypoint_container.hpp"
#include "scenes/circuit_track_layout.hpp"
#include "scenes/circuit_track_path.hpp"
#include "scenes/circuit_track_scenery.hpp"
#include "scenes/circuit_track_table.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

constexpr float kCarLift = 0.6f;  ///< cars start and routes run this far above the road

// Stations along the track from `from` to `to` (either way round): one every `most` metres on
// the straights, closer on the bends, where the heading turns `bend` degrees between stations.
std::vector<float> stations(const TrackPath& path, float from, float to, float most, float bend = 7) {
    std::vector<float> out{from};
    const float dir = to >= from ? 1.0f : -1.0f;
    constexpr float kStep = 2, kLeast = 8;
    float last = from;
    for (float s = from + dir * kStep; (to - s) * dir > 0; s += dir * kStep) {
        const float gone = std::fabs(s - last);
        if (gone >= most || (gone >= kLeast && std::fabs(path.turn(last, s - last)) >= bend)) {
            out.push_back(s);
            last = s;
        }
    }
    if (std::fabs(to - last) >= kLeast)
        out.push_back(to);
    return out;
}

// A car spawned on a route's last point would be put back on its first one at once, into the car
// spawned there: the traffic routes end between two spawn points.
std::vector<float> trafficStations(const TrackPath& path, float from, float to, int spacing) {
    std::vector<float> at = stations(path, from, to, 36);
    if (spacing > 1 && (at.size() - 1) % static_cast<std::size_t>(spacing) == 0)
        at.pop_back();
    return at;
}

WaypointContainer& route(Scene& scene, GameObject& parent, const std::string& name, const TrackPath& path,
                         const std::vector<float>& at, float across, bool backwards) {
    GameObject& root = scene.createObject(name, &parent);
    auto& container = root.addComponent<WaypointContainer>();
    for (float s : at)
        container.addWaypoint(path.point(s, across, kCarLift))
            .transform()
            .setRotation(path.facing(s, backwards));
    return container;
}

GamePlay::StartGrid grid(Scene& scene, GameObject& parent, const std::string& name, const TrackPath& path,
                         const TrackLayout& layout, float front, bool backwards) {
    GameObject& root = scene.createObject(name, &parent);
    GamePlay::StartGrid points;
    constexpr int kPoints = 9;  // eight opponents at most, and the player at the back
    const int columns = layout.gridColumns();
    for (int p = 0; p < kPoints; ++p) {
        const float back = static_cast<float>(p / columns) * layout.gridRow;
        const float s = backwards ? front + back : front - back;
        GameObject& point = scene.createObject("Slot" + std::to_string(p), &root);
        point.transform().setPositionAndRotation(
            path.point(s, layout.routes[static_cast<std::size_t>(p % columns)], kCarLift),
            path.facing(s, backwards));
        points.emplace_back(&point);
    }
    return points;
}

// A top-level object: the colliders of the scenery sit right under it, as shallow as they can be
// (the physics world looks up each one's placement every step, through every parent it has).
GameObject& sceneryHolder(Scene& scene, const char* kind, int track, bool opposite) {
    GameObject& holder = scene.createObject("Track" + std::to_string(track) + kind);
    holder.setActive(false);
    auto& scenery = holder.addComponent<CircuitTrackScenery>();
    scenery.track = track;
    scenery.opposite = opposite;
    return holder;
}

void buildRoadTrack(Scene& scene, GamePlay& race, const TrackSpec& track, const TrackPath& path,
                    const TrackLayout& layout, GameObject& root) {
    const int n = track.number;
    const float end = path.length();
    // Both directions drive the same routes: forwards from the first point, or back from the last.
    const std::vector<float> line = stations(path, layout.routeEnds, end - layout.routeEnds, 24);
    GamePlay::Routes& routes = *race.opponentRoutes(n);
    for (std::size_t r = 0; r < layout.routes.size(); ++r)
        routes.emplace_back(
            &route(scene, root, "Route" + std::to_string(r), path, line, layout.routes[r], false));
    // Traffic: in the race's direction in its outer lane, the other way in the other outer lane;
    // each direction of the race has its own pair of routes.
    const std::vector<float> forwards = trafficStations(path, 20, end - 20, race.TrafficDifficulty);
    const std::vector<float> backwards = trafficStations(path, end - 26, 26, race.TrafficDifficulty);
    const float mine = layout.trafficLanes[0], theirs = layout.trafficLanes[1];
    *race.trafficRoute(n, 1, false) = &route(scene, root, "Traffic1", path, forwards, mine, false);
    *race.trafficRoute(n, 2, false) = &route(scene, root, "Traffic2", path, backwards, theirs, true);
    *race.trafficRoute(n, 1, true) = &route(scene, root, "Traffic1Opposite", path, backwards, theirs, true);
    *race.trafficRoute(n, 2, true) = &route(scene, root, "Traffic2Opposite", path, forwards, mine, false);
    *race.startGrid(n, false) = grid(scene, root, "Grid", path, layout, layout.gridFront, false);
    *race.startGrid(n, true) = grid(scene, root, "GridOpposite", path, layout, end - layout.gridFront, true);
    *race.trackObjects(n, false) = &sceneryHolder(scene, "Objects", n, false);
    *race.trackObjects(n, true) = &sceneryHolder(scene, "ObjectsOpposite", n, true);
}

void buildLapCircuit(Scene& scene, GamePlay& race, const TrackSpec& track, const TrackPath& path,
                     const TrackLayout& layout, GameObject& root) {
    const int n = track.number;
    const float lap = path.length();
    // One loop from just past the start line round to it again.
    std::vector<float> line = stations(path, 10, 10 + lap - 8, 24);
    GamePlay::Routes& routes = *race.opponentRoutes(n);
    for (std::size_t r = 0; r < layout.routes.size(); ++r) {
        WaypointContainer& loop =
            route(scene, root, "Route" + std::to_string(r), path, line, layout.routes[r], false);
        loop.loop = true;
        routes.emplace_back(&loop);
    }
    *race.startGrid(n, false) = grid(scene, root, "Grid", path, layout, lap - 12, false);
    GameObject& objects = sceneryHolder(scene, "Objects", n, false);
    *race.trackObjects(n, false) = &objects;
    // The four checkpoints: the start and finish line, then each quarter of the lap, barrier to
    // barrier and tall enough for any crest.
    GamePlay::StartGrid& checkpoints = *race.rallyPoints(n);
    for (int c = 0; c < 4; ++c) {
        const float s = lap * static_cast<float>(c) / 4;
        GameObject& gate = scene.createObject("Checkpoint" + std::to_string(c), &objects);
        gate.setTag(tags::collider);
        gate.transform().setPositionAndRotation(path.point(s, 0, 4), path.facing(s));
        gate.addComponent<BoxCollider>(glm::vec3(layout.barrier * 2 + 8, 14, 3), glm::vec3(0), true);
        checkpoints.emplace_back(&gate);
    }
}

}  // namespace

void buildTrackRoutes(Scene& scene, GamePlay& race, const TrackSpec& track, const TrackPath& path,
                      GameObject& parent) {
    const TrackLayout layout = TrackLayout::of(track);
    GameObject& root = scene.createObject("Track" + std::to_string(track.number), &parent);
    if (track.circuit())
        buildLapCircuit(scene, race, track, path, layout, root);
    else
        buildRoadTrack(scene, race, track, path, layout, root);
}

}  // namespace tv
