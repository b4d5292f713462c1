#pragma once
#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/material.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/mesh_catalog.hpp"

namespace tv {

class RenderDevice;

/// Draws a mesh at its object's transform with a material. The material is shared between
/// renderers (changing its colour repaints every car that uses it) until material() is called,
/// which gives this renderer a copy of its own.
///
/// Material properties read: colour, texture offset, texture (by name), and the floats
/// "_EnvTimer" (shader clock, scrolls the texture) and "_Emission" (0 lit .. 1 glowing).
class MeshRenderer final : public Behaviour<MeshRenderer> {
  public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void describe(TypeBuilder<MeshRenderer>& t);

    MeshRenderer() = default;
    explicit MeshRenderer(MeshAsset asset, MaterialPtr material = nullptr);
    ~MeshRenderer() override;

    /// Draws the catalog's mesh `asset`.
    void setMeshAsset(MeshAsset asset);
    /// The catalog mesh drawn, or kNoMeshAsset for an uploaded mesh.
    MeshAsset meshAsset() const { return asset_; }
    /// Name of the catalog mesh drawn ("cube"...), or empty for an uploaded mesh.
    std::string meshName() const;
    /// Takes a catalog mesh by name; an unknown name leaves the mesh as it was.
    void setMeshName(const std::string& name);
    /// Draws a mesh uploaded to the render device.
    void setMesh(MeshId mesh);

    /// The material shared with other renderers (may be null: plain white).
    const MaterialPtr& sharedMaterial() const { return material_; }
    void setSharedMaterial(MaterialPtr material);
    /// This renderer's own material: copied from the shared one the first time it is asked for.
    Material& material();

    /// Hides the mesh without switching the component off (it keeps its place in the draw list).
    bool visible = true;

    void onEnable() override;
    void onDisable() override;
    /// True while a scene renderer draws it (switched on where the scene is drawn; never in a
    /// headless run, which has no renderer).
    bool drawn() const { return listIndex_ >= 0; }

    /// The mesh to draw on `device`, made on first use for built-in kinds.
    MeshId resolveMesh(RenderDevice& device);
    /// The surface for this frame; looks the texture up again only when its name changed.
    SurfaceParams resolveSurface(RenderDevice& device);

  private:
    friend class SceneRenderer;
    MeshAsset asset_ = kNoMeshAsset;
    MeshId mesh_ = kNoMesh;
    MaterialPtr material_;
    bool ownsMaterial_ = false;
    std::string textureName_;
    TextureId texture_ = kNoTexture;
    int listIndex_ = -1;
};

}  // namespace tv
