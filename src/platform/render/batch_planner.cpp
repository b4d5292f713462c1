#include "platform/render/batch_planner.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

bool isTransparent(const SurfaceParams& surface) {
    return surface.color.a < 0.999f;
}

uint64_t batchKey(const MeshInstance& instance) {
    return (uint64_t(isTransparent(instance.surface)) << 63) | (uint64_t(instance.mesh) << 31) |
           uint64_t(instance.surface.texture & 0x7FFFFFFFu);
}

// Largest axis stretch of a world matrix, so a scaled mesh's sphere grows with it.
float maxScale(const glm::mat4& m) {
    const float sx = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float sy = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float sz = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max(sx, std::max(sy, sz)));
}

}  // namespace

void BatchPlanner::plan(std::span<const MeshInstance> instances, const Frustum& frustum,
                        std::span<const Bounds> bounds) {
    keyed_.clear();
    order_.clear();
    batches_.clear();
    culled_ = 0;
    for (uint32_t i = 0; i < instances.size(); ++i) {
        const MeshInstance& instance = instances[i];
        if (instance.mesh == kNoMesh || instance.mesh >= bounds.size())
            continue;
        const Bounds& box = bounds[instance.mesh];
        const glm::vec3 center = glm::vec3(instance.world * glm::vec4(box.center(), 1));
        if (!frustum.intersectsSphere(center, box.radius() * maxScale(instance.world))) {
            ++culled_;
            continue;
        }
        keyed_.emplace_back(batchKey(instance), i);
    }
    std::sort(keyed_.begin(), keyed_.end());
    for (const auto& [key, index] : keyed_) {
        const MeshInstance& instance = instances[index];
        if (batches_.empty() || key != batchKey(instances[order_[batches_.back().first]])) {
            batches_.push_back(MeshBatch{instance.mesh, instance.surface.texture,
                                         isTransparent(instance.surface),
                                         static_cast<uint32_t>(order_.size()), 0});
        }
        order_.push_back(index);
        ++batches_.back().count;
    }
}

}  // namespace tv
