/*
 * Ties an object in the scene to a mesh and a material, and lists it with the engine's scene
 * renderer while it is enabled. The mesh is held as a catalog asset, an uploaded id or both;
 * resolveMesh() turns the asset into an id when it is first needed. resolveSurface() condenses the
 * material into the values for one frame, with the texture look-up cached between calls.
 */
#include "platform/render/mesh_renderer.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/scene_renderer.hpp"

namespace tv {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("visible", &MeshRenderer::visible)
        .property("mesh", &MeshRenderer::meshName, &MeshRenderer::setMeshName);
}

MeshRenderer::MeshRenderer(MeshAsset asset, MaterialPtr material)
    : asset_(asset), material_(std::move(material)) {}

MeshRenderer::~MeshRenderer() {
    // Covers destruction while still listed; an unlisted component needs no renderer look-up.
    if (listIndex_ >= 0)
        if (SceneRenderer* renderer = SceneRenderer::of(engine()))
            renderer->remove(*this);
}

void MeshRenderer::setMeshAsset(MeshAsset asset) {
    asset_ = asset;
    // Forgetting the resolved id makes resolveMesh() look up the new asset; otherwise the previous
    // mesh would stay on screen.
    mesh_ = kNoMesh;
}

std::string MeshRenderer::meshName() const {
    const MeshRecipe* recipe = MeshCatalog::shared().recipe(asset_);
    return recipe ? recipe->name : std::string();
}

void MeshRenderer::setMeshName(const std::string& name) {
    if (const auto asset = MeshCatalog::shared().find(name))
        setMeshAsset(*asset);
}

void MeshRenderer::setMesh(MeshId mesh) {
    // With the old asset kept, setMesh(kNoMesh) would bring the catalog mesh back through
    // resolveMesh().
    asset_ = kNoMeshAsset;
    mesh_ = mesh;
}

void MeshRenderer::setSharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    // The next material() call must copy again, or it would edit a material that others use.
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>("material");
        ownsMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::onEnable() {
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->add(*this);
}

void MeshRenderer::onDisable() {
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->remove(*this);
}

MeshId MeshRenderer::resolveMesh(RenderDevice& device) {
    if (mesh_ == kNoMesh && asset_ != kNoMeshAsset)
        mesh_ = device.catalogMesh(asset_);
    return mesh_;
}

SurfaceParams MeshRenderer::resolveSurface(RenderDevice& device) {
    SurfaceParams surface;
    // Without a material the default surface is used.
    if (!material_)
        return surface;
    const Material& m = *material_;
    surface.color = m.color;
    surface.textureOffset = m.textureOffset;
    surface.envTimer = m.getFloat("_EnvTimer", 0);
    surface.emission = std::clamp(m.getFloat("_Emission", 0), 0.0f, 1.0f);
    // A texture uploaded after the first look-up is picked up on a later frame.
    if (m.texture != textureName_ || (texture_ == kNoTexture && !m.texture.empty())) {
        textureName_ = m.texture;
        texture_ = textureName_.empty() ? kNoTexture : device.findTexture(textureName_);
    }
    surface.texture = texture_;
    return surface;
}

}  // namespace tv
