#include "platform/render/batch_planner.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

bool isTransparent(const SurfaceParams& surface) {
    return surface.color.a < 0.999f;
}

// Drawing order: opaque before see-through, then small meshes before large ones, so that cars
// and roads fill the depth buffer before the ground behind them is shaded (a software
// rasterizer pays for every hidden pixel it shades). Ids beyond 2^24 only blur the order;
// batches are still split by the ids themselves.
uint64_t drawOrderKey(MeshId mesh, const SurfaceParams& surface, const Bounds& bounds) {
    const auto sizeRank = static_cast<uint64_t>(std::min(bounds.radius() * 10.0f, 32767.0f));
    return (uint64_t(isTransparent(surface)) << 63) | (sizeRank << 48) | (uint64_t(mesh & 0xFFFFFFu) << 24) |
           uint64_t(surface.texture & 0xFFFFFFu);
}

// Largest axis stretch of a world matrix, so a scaled mesh's sphere grows with it.
float maxScale(const glm::mat4& m) {
    const float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max(sx, std::max(sy, sz)));
}

}  // namespace

ViewVolume ViewVolume::of(const CameraView& camera, glm::ivec2 size) {
    const float aspect = static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
    const glm::mat4 projection = projectionMatrix(camera, aspect);
    ViewVolume view;
    view.frustum = Frustum(projection * viewMatrix(camera));
    view.eye = camera.position;
    view.pixelsPerUnit = projection[1][1] * static_cast<float>(std::max(size.y, 1)) * 0.5f;
    return view;
}

void BatchPlanner::plan(std::span<const MeshInstance> instances, const ViewVolume& view,
                        std::span<const MeshInfo> meshes) {
    entries_.clear();
    order_.clear();
    batches_.clear();
    culled_ = lowDetail_ = 0;
    for (uint32_t i = 0; i < instances.size(); ++i) {
        const MeshInstance& instance = instances[i];
        if (instance.mesh == kNoMesh || instance.mesh >= meshes.size())
            continue;
        const MeshInfo& info = meshes[instance.mesh];
        const glm::vec3 center = glm::vec3(instance.world * glm::vec4(info.bounds.center(), 1));
        const float radius = info.bounds.radius() * maxScale(instance.world);
        if (!view.frustum.intersectsSphere(center, radius)) {
            ++culled_;
            continue;
        }
        const float distance = std::max(glm::distance(center, view.eye) - radius, 1e-3f);
        const float pixels = radius * view.pixelsPerUnit / distance;
        if (pixels < kSmallestPixels) {
            ++culled_;
            continue;
        }
        MeshId mesh = instance.mesh;
        if (info.lowDetail != kNoMesh && info.lowDetail < meshes.size() &&
            pixels < info.lowDetailBelowPixels) {
            mesh = info.lowDetail;
            ++lowDetail_;
        }
        entries_.push_back({drawOrderKey(mesh, instance.surface, meshes[mesh].bounds), i, mesh});
    }
    std::sort(entries_.begin(), entries_.end());
    for (const Entry& entry : entries_) {
        const SurfaceParams& surface = instances[entry.index].surface;
        const bool transparent = isTransparent(surface);
        const MeshBatch* last = batches_.empty() ? nullptr : &batches_.back();
        if (!last || last->mesh != entry.mesh || last->texture != surface.texture ||
            last->transparent != transparent)
            batches_.push_back(
                MeshBatch{entry.mesh, surface.texture, transparent, static_cast<uint32_t>(order_.size()), 0});
        order_.push_back(entry.index);
        ++batches_.back().count;
    }
}

}  // namespace tv
