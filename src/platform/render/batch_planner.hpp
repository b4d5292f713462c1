#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/render/camera_math.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/mesh_data.hpp"

namespace tv {

/// Instances of one mesh with one texture, drawn by a single instanced call.
struct MeshBatch {
    MeshId mesh = kNoMesh;
    TextureId texture = kNoTexture;
    bool transparent = false;  ///< drawn after every opaque batch, blended
    uint32_t first = 0;        ///< into BatchPlanner::order()
    uint32_t count = 0;
};

/// Turns a frame's mesh instances into few draws: drops what the camera cannot see, then groups
/// the rest by mesh and texture, opaque before see-through. Keeps its storage between frames.
class BatchPlanner {
  public:
    /// `bounds[id]` is the box of mesh `id`; instances of unknown meshes are skipped.
    void plan(std::span<const MeshInstance> instances, const Frustum& frustum,
              std::span<const Bounds> bounds);

    /// Instance indices in drawing order; each batch is a run of it.
    std::span<const uint32_t> order() const { return order_; }
    std::span<const MeshBatch> batches() const { return batches_; }
    uint32_t culledCount() const { return culled_; }

  private:
    std::vector<std::pair<uint64_t, uint32_t>> keyed_;
    std::vector<uint32_t> order_;
    std::vector<MeshBatch> batches_;
    uint32_t culled_ = 0;
};

}  // namespace tv
