#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/camera_math.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/mesh_data.hpp"

namespace tv {

/// What the planner knows of an uploaded mesh.
struct MeshInfo {
    Bounds bounds;
    uint32_t triangles = 0;
    /// A simpler stand-in drawn while the mesh looks small, or kNoMesh.
    MeshId lowDetail = kNoMesh;
    /// Radius on screen, pixels, below which the stand-in is drawn.
    float lowDetailBelowPixels = 0;
};

/// Where the frame is seen from, for culling and for judging how big things look.
struct ViewVolume {
    Frustum frustum;
    glm::vec3 eye{0};
    /// Screen pixels covered by one scene unit at a distance of one scene unit.
    float pixelsPerUnit = 1;

    /// The view of `camera` on a viewport of `size` pixels.
    static ViewVolume of(const CameraView& camera, glm::ivec2 size);
};

/// Instances of one mesh with one texture, drawn by a single instanced call.
struct MeshBatch {
    MeshId mesh = kNoMesh;  ///< the mesh drawn (a stand-in when the instances are far)
    TextureId texture = kNoTexture;
    bool transparent = false;  ///< drawn after every opaque batch, blended
    uint32_t first = 0;        ///< into BatchPlanner::order()
    uint32_t count = 0;
};

/// Turns a frame's mesh instances into few draws: drops what the camera cannot see or what is
/// smaller than a pixel, swaps far meshes for their simple stand-ins, then groups the rest by
/// mesh and texture, opaque before see-through and small meshes before large ones. Keeps its
/// storage between frames.
class BatchPlanner {
  public:
    /// Objects whose radius on screen is below this many pixels are not drawn.
    static constexpr float kSmallestPixels = 0.5f;

    /// `meshes[id]` describes mesh `id`; instances of unknown meshes are skipped.
    void plan(std::span<const MeshInstance> instances, const ViewVolume& view,
              std::span<const MeshInfo> meshes);

    /// Instance indices in drawing order; each batch is a run of it.
    std::span<const uint32_t> order() const { return order_; }
    std::span<const MeshBatch> batches() const { return batches_; }
    /// Instances outside the view or too small to see.
    uint32_t culledCount() const { return culled_; }
    /// Instances drawn with a stand-in.
    uint32_t lowDetailCount() const { return lowDetail_; }

  private:
    struct Entry {
        uint64_t key;
        uint32_t index;
        MeshId mesh;
        bool operator<(const Entry& other) const {
            return key != other.key ? key < other.key : index < other.index;
        }
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> order_;
    std::vector<MeshBatch> batches_;
    uint32_t culled_ = 0;
    uint32_t lowDetail_ = 0;
};

}  // namespace tv
