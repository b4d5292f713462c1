/*
 * Keeps the records of meshes and textures that do not depend on the backend, and passes the data
 * itself to the derived device through createMesh() and createTexture(). Ids come from positions:
 * a mesh id is its index in meshes_, a texture id its place in the list plus one. Catalog meshes
 * are built on first request and then reused.
 */
#include "platform/render/render_device.hpp"

namespace tv {

MeshId RenderDevice::uploadMesh(const MeshData& mesh) {
    if (mesh.indices.empty() || mesh.positions.empty())
        return kNoMesh;
    const auto id = static_cast<MeshId>(meshes_.size());
    MeshInfo info;
    // The box is copied as the caller left it, so computeBounds() has to run before the upload.
    info.bounds = mesh.bounds;
    info.triangles = static_cast<uint32_t>(mesh.triangleCount());
    meshes_.push_back(info);
    createMesh(id, mesh);
    return id;
}

void RenderDevice::setLowDetail(MeshId mesh, MeshId lowDetail, float belowPixels) {
    if (mesh == kNoMesh || mesh >= meshes_.size() || lowDetail >= meshes_.size() || lowDetail == mesh)
        return;
    meshes_[mesh].lowDetail = lowDetail;
    meshes_[mesh].lowDetailBelowPixels = belowPixels;
}

MeshId RenderDevice::catalogMesh(MeshAsset asset) {
    const MeshRecipe* recipe = MeshCatalog::shared().recipe(asset);
    if (!recipe || !recipe->build)
        return kNoMesh;
    if (asset >= catalogMeshes_.size())
        catalogMeshes_.resize(static_cast<std::size_t>(asset) + 1, kNoMesh);
    // The reference survives the uploads below because they grow meshes_, not this vector.
    MeshId& made = catalogMeshes_[asset];
    if (made == kNoMesh) {
        made = uploadMesh(recipe->build());
        if (recipe->buildLowDetail)
            if (const auto low = recipe->buildLowDetail())
                setLowDetail(made, uploadMesh(*low), recipe->lowDetailBelowPixels);
    }
    return made;
}

Bounds RenderDevice::meshBounds(MeshId mesh) const {
    return mesh < meshes_.size() ? meshes_[mesh].bounds : Bounds{};
}

uint32_t RenderDevice::triangleCount(MeshId mesh) const {
    return mesh < meshes_.size() ? meshes_[mesh].triangles : 0;
}

TextureId RenderDevice::uploadTexture(std::string_view name, const RgbaImage& image,
                                      const TextureOptions& options) {
    if (image.empty())
        return kNoTexture;
    for (auto& [known, id] : textures_)
        if (known == name) {
            // A known name keeps its id, so ids cached by renderers show the new image without
            // another look-up.
            createTexture(id, image, options, true);
            return id;
        }
    const auto id = static_cast<TextureId>(textures_.size() + 1);
    textures_.emplace_back(std::string(name), id);
    createTexture(id, image, options, false);
    return id;
}

TextureId RenderDevice::findTexture(std::string_view name) const {
    for (const auto& [known, id] : textures_)
        if (known == name)
            return id;
    return kNoTexture;
}

void RenderDevice::loadBuiltIns() {
    fontError_ = fonts_.load();
    // This reaches the virtual createTexture(), so it has to run from the derived device, not from
    // the base constructor.
    for (const BuiltInTexture& texture : builtInTextures())
        uploadTexture(texture.name, buildTexture(texture.name), texture.options);
}

}  // namespace tv
