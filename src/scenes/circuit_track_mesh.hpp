#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>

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

/// What cars drive on along a stretch: the asphalt, and the grass beside it down to the ground.
struct TrackChunkColliders {
    TriangleMeshPtr road;
    TriangleMeshPtr verge;
};
TrackChunkColliders buildTrackChunkColliders(const TrackPath& path, const TrackLayout& layout,
                                             const TrackChunk& chunk);

/// One straight piece of a barrier's collider: a box along the track.
struct BarrierPiece {
    glm::vec3 centre{0};  ///< world, metres
    float heading = 0;    ///< degrees
    glm::vec3 size{0};    ///< across, up, along; metres
};

/// The barriers on both sides as straight boxes that follow the bends closely (shorter pieces
/// where the track turns harder). Boxes rather than triangles: a car meets a box only when it is
/// at the barrier, while a strip of triangles along a stretch is in the way of every ray and body
/// on the stretch.
std::vector<BarrierPiece> barrierPieces(const TrackPath& path, const TrackLayout& layout);

/// How far the bank beside the barrier reaches on `side` (+1 right, -1 left) at sample `k`: twice
/// the road's height above the ground, kept short of the middle of a tight bend.
float bankReach(const TrackPath& path, const TrackLayout& layout, int k, float side);

}  // namespace tv
