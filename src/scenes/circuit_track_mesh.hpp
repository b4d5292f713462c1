#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider_shape.hpp"
#include "platform/render/mesh_data.hpp"
#include "scenes/circuit_track_table.hpp"

namespace tv {

class TrackPath;
struct TrackLayout;

/// The colours a track's surfaces are drawn in.
struct TrackLook {
    glm::vec4 asphalt, lines, verge, ground;
    BarrierStyle barrier = BarrierStyle::Rail;

    static TrackLook of(const TrackTheme& theme);
};

/// A stretch of a track, drawn and collided with as one piece: samples first..last of its path
/// (the last one wraps to sample 0 on a closed track).
struct TrackChunk {
    int first = 0;
    int last = 0;
};

/// The track cut into stretches of about `samples` path samples each.
std::vector<TrackChunk> trackChunks(const TrackPath& path, int samples = 100);

/// The drawn stretch: asphalt with its markings (lane lines on a road, kerbs on a circuit's
/// bends), the verges to the barriers, the barriers, and the banks down to the ground where the
/// road runs above it. In world space.
MeshData buildTrackChunkMesh(const TrackPath& path, const TrackLayout& layout, const TrackLook& look,
                             const TrackChunk& chunk);

/// What cars touch on a stretch: the asphalt, the grass beside it down to the ground, and the
/// barriers (both faces).
struct TrackChunkColliders {
    TriangleMeshPtr road;
    TriangleMeshPtr verge;
    TriangleMeshPtr barrier;
};
TrackChunkColliders buildTrackChunkColliders(const TrackPath& path, const TrackLayout& layout,
                                             const TrackChunk& chunk);

/// How far the bank beside the barrier reaches on `side` (+1 right, -1 left) at sample `k`: twice
/// the road's height above the ground, kept short of the middle of a tight bend.
float bankReach(const TrackPath& path, const TrackLayout& layout, int k, float side);

}  // namespace tv
