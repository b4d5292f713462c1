#pragma once
#include <memory>
#include <string>

#include "platform/render/render_device.hpp"

namespace tv {

/// The OpenGL 3.3 renderer. Each frame: instanced, lit and fogged meshes, the sky behind them,
/// see-through meshes and glowing particles, the motion-blur accumulation, then the interface on
/// top; the finished frame stays readable for screenshots and is copied to the window.
class GlRenderer final : public RenderDevice {
  public:
    /// Needs the window's context to be current. Returns nullptr and a one-line reason when the
    /// driver refuses a shader or a buffer.
    static std::unique_ptr<GlRenderer> create(std::string& error);
    ~GlRenderer() override;

    /// Draws `list` into a frame of `size` pixels and copies it to the window's back buffer.
    void render(const DrawList& list, glm::ivec2 size) override;
    /// The last frame, interface included, rows from the top.
    RgbaImage readPixels() override;
    /// The first OpenGL error code a frame ran into since the last call (0 for none), then clears it.
    uint32_t takeGlError();

  protected:
    void createMesh(MeshId id, const MeshData& mesh) override;
    void createTexture(TextureId id, const RgbaImage& image, const TextureOptions& options,
                       bool replacing) override;

  private:
    struct Impl;
    GlRenderer();
    std::string initialize();

    std::unique_ptr<Impl> impl_;
};

}  // namespace tv
