#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/batch_planner.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/render/mesh_catalog.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/render/rgba_image.hpp"
#include "platform/render/texture_builder.hpp"

namespace tv {

/// What the last frame cost the renderer.
struct RenderStats {
    uint32_t drawCalls = 0;           ///< every draw call of the frame, all passes
    uint32_t meshBatches = 0;         ///< instanced mesh draws
    uint32_t meshInstances = 0;       ///< instances drawn after culling
    uint32_t culledInstances = 0;     ///< instances outside the view or smaller than a pixel, not drawn
    uint32_t lowDetailInstances = 0;  ///< instances drawn with their simple stand-in
    uint64_t triangles = 0;           ///< mesh triangles drawn
    uint32_t particles = 0;
    uint32_t uiDrawCalls = 0;  ///< draws of the interface pass
    uint32_t uiQuads = 0;      ///< interface quads, glyphs included
};

/// The drawing side of the platform: meshes and textures are uploaded once, then every frame
/// draws a DrawList. Game logic never sees which backend runs (OpenGL in a window, or none).
class RenderDevice {
  public:
    virtual ~RenderDevice() = default;

    /// Stores a mesh for drawing; kNoMesh for an empty one.
    MeshId uploadMesh(const MeshData& mesh);
    /// The catalog's mesh `asset`, made on first use (with its stand-in for when it looks small);
    /// kNoMesh for an unknown asset.
    MeshId catalogMesh(MeshAsset asset);
    /// Draws `lowDetail` instead of `mesh` while `mesh` looks smaller than `belowPixels` in
    /// radius on screen (kNoMesh: always the mesh itself).
    void setLowDetail(MeshId mesh, MeshId lowDetail, float belowPixels);
    /// Box of an uploaded mesh (zero box for kNoMesh or unknown ids).
    Bounds meshBounds(MeshId mesh) const;
    /// What the planner needs of every mesh, indexed by id.
    const std::vector<MeshInfo>& meshInfos() const { return meshes_; }
    uint32_t triangleCount(MeshId mesh) const;

    /// Stores a texture under `name` (a later upload with the same name replaces it).
    TextureId uploadTexture(std::string_view name, const RgbaImage& image,
                            const TextureOptions& options = {});
    /// The texture called `name`, or kNoTexture.
    TextureId findTexture(std::string_view name) const;

    /// Text metrics and glyphs, loaded when the device starts.
    const FontAtlas& fonts() const { return fonts_; }
    /// Why the fonts did not load, or empty.
    const std::string& fontError() const { return fontError_; }

    /// Draws one frame into a viewport of `size` pixels.
    virtual void render(const DrawList& list, glm::ivec2 size) = 0;
    /// The last frame as drawn, interface included; empty when the backend draws nothing.
    virtual RgbaImage readPixels() = 0;
    const RenderStats& stats() const { return stats_; }

  protected:
    /// Loads the fonts and makes the built-in textures; derived devices call it once they can
    /// take uploads.
    void loadBuiltIns();
    virtual void createMesh(MeshId id, const MeshData& mesh) = 0;
    virtual void createTexture(TextureId id, const RgbaImage& image, const TextureOptions& options,
                               bool replacing) = 0;

    RenderStats stats_;

  private:
    std::vector<MeshInfo> meshes_{MeshInfo{}};  // index 0 is kNoMesh
    std::vector<MeshId> catalogMeshes_;         // by catalog place; kNoMesh until first used
    std::vector<std::pair<std::string, TextureId>> textures_;
    FontAtlas fonts_;
    std::string fontError_;
};

}  // namespace tv
