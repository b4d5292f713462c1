#include "platform/render/null_render_device.hpp"

#include <algorithm>

namespace tv {

void NullRenderDevice::render(const DrawList& list, glm::ivec2 size) {
    const float aspect = static_cast<float>(std::max(size.x, 1)) / static_cast<float>(std::max(size.y, 1));
    const Frustum frustum(projectionMatrix(list.camera, aspect) * viewMatrix(list.camera));
    planner_.plan(list.meshes(), frustum, allMeshBounds());
    ui_.build(list, fonts(), size);

    stats_ = RenderStats{};
    stats_.meshBatches = static_cast<uint32_t>(planner_.batches().size());
    stats_.meshInstances = static_cast<uint32_t>(planner_.order().size());
    stats_.culledInstances = planner_.culledCount();
    for (const MeshBatch& batch : planner_.batches())
        stats_.triangles += uint64_t(triangleCount(batch.mesh)) * batch.count;
    stats_.particles = static_cast<uint32_t>(list.particles().size());
    stats_.uiDrawCalls = static_cast<uint32_t>(ui_.batches().size());
    stats_.uiQuads = ui_.quadCount();
    stats_.drawCalls = stats_.meshBatches + stats_.uiDrawCalls + (list.sky.enabled ? 1 : 0) +
                       (list.particles().empty() ? 0 : 1) + (list.motionBlur.enabled ? 1 : 0);
}

}  // namespace tv
