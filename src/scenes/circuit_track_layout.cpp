#include "scenes/circuit_track_layout.hpp"

#include "scenes/circuit_track_table.hpp"

namespace tv {

TrackLayout TrackLayout::of(const TrackSpec& track) {
    TrackLayout l;
    l.circuit = track.circuit();
    if (l.circuit) {
        l.halfWidth = track.width * 0.5f;
        // Grass run-off before the tyre wall.
        l.barrier = l.halfWidth + 9;
        const float line = track.width * 0.27f;
        l.routes = {-line, 0, line};
        l.gridRow = 9;
        return l;
    }
    l.halfWidth = track.lanes * l.laneWidth * 0.5f;
    l.barrier = l.halfWidth + 3.5f;
    // The race keeps to the inner lanes; the outer ones carry the traffic, each its own way.
    const float inner = l.laneWidth * 0.5f;
    const float outer = l.halfWidth - l.laneWidth * 0.5f;
    l.routes = {inner, -inner};
    l.trafficLanes = {outer, -outer};
    return l;
}

}  // namespace tv
