#pragma once
#include <vector>

namespace tv {

struct TrackSpec;

/// Where things lie across a track, in metres to the right of its centre line, and the few
/// lengths along it that routes, grids and finishes keep to. Road tracks carry traffic in their
/// two outer lanes (one each way) and the race in the two inner ones; lap circuits are raced on
/// three lines across their width.
struct TrackLayout {
    bool circuit = false;
    float halfWidth = 7;              ///< the asphalt's half width
    float barrier = 10.5f;            ///< the barrier's offset from the centre line, each side
    float laneWidth = 3.5f;           ///< road tracks
    std::vector<float> routes;        ///< offsets of the opponents' routes, in dealing order
    std::vector<float> trafficLanes;  ///< road tracks: the lane of the race's way, then the other
    float gridRow = 8.5f;             ///< metres between rows of the start grid
    float gridFront = 52;             ///< road tracks: the front row, metres from the end the race starts at
    float finish = 95;                ///< road tracks: the destination, metres before the far end
    float routeEnds = 75;             ///< road tracks: the opponents' routes stop this far from each end

    static TrackLayout of(const TrackSpec& track);
    /// Columns of the start grid: grid point p stands in column p % columns, on route p % columns.
    int gridColumns() const { return static_cast<int>(routes.size()); }
};

}  // namespace tv
