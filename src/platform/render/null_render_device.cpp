/*
 * Plans a frame's mesh batches and interface geometry and turns the results into statistics,
 * issuing no drawing.
 */
#include "platform/render/null_render_device.hpp"

#include <algorithm>

namespace tv {

void NullRenderDevice::render(const DrawList& list, glm::ivec2 size) {
    // A hidden world is planned as an empty span, while the interface below is still built.
    planner_.plan(list.worldVisible ? list.meshes() : std::span<const MeshInstance>{},
                  ViewVolume::of(list.camera, size), meshInfos());
    ui_.build(list, fonts(), size);

    stats_ = RenderStats{};
    stats_.meshBatches = static_cast<uint32_t>(planner_.batches().size());
    stats_.meshInstances = static_cast<uint32_t>(planner_.order().size());
    stats_.culledInstances = planner_.culledCount();
    stats_.lowDetailInstances = planner_.lowDetailCount();
    for (const MeshBatch& batch : planner_.batches())
        stats_.triangles += uint64_t(triangleCount(batch.mesh)) * batch.count;
    stats_.particles = list.worldVisible ? static_cast<uint32_t>(list.particles().size()) : 0;
    stats_.uiDrawCalls = static_cast<uint32_t>(ui_.batches().size());
    stats_.uiQuads = ui_.quadCount();
    // All particles together count as one draw: 3 mesh batches, 2 interface draws, an enabled sky,
    // some particles and no blur give 3 + 2 + 1 + 1 + 0 = 7.
    stats_.drawCalls = stats_.meshBatches + stats_.uiDrawCalls +
                       (list.worldVisible && list.sky.enabled ? 1 : 0) + (stats_.particles ? 1 : 0) +
                       (list.motionBlur.enabled ? 1 : 0);
}

}  // namespace tv
