#pragma once
#include "platform/render/batch_planner.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/ui_mesher.hpp"

namespace tv {

/// The device of headless runs: keeps meshes' boxes and texture names, plans the frame exactly as
/// the window's renderer would (so draw counts can be checked without a GPU) and draws nothing.
class NullRenderDevice final : public RenderDevice {
  public:
    NullRenderDevice() { loadBuiltIns(); }

    void render(const DrawList& list, glm::ivec2 size) override;
    /// Nothing is drawn, so there are no pixels.
    RgbaImage readPixels() override { return RgbaImage(); }

  protected:
    void createMesh(MeshId, const MeshData&) override {}
    void createTexture(TextureId, const RgbaImage&, const TextureOptions&, bool) override {}

  private:
    BatchPlanner planner_;
    UiMesher ui_;
};

}  // namespace tv
