#include "platform/render/render_device.hpp"

namespace tv {

MeshId RenderDevice::uploadMesh(const MeshData& mesh) {
    if (mesh.indices.empty() || mesh.positions.empty())
        return kNoMesh;
    const auto id = static_cast<MeshId>(bounds_.size());
    bounds_.push_back(mesh.bounds);
    triangles_.push_back(static_cast<uint32_t>(mesh.triangleCount()));
    createMesh(id, mesh);
    return id;
}

MeshId RenderDevice::builtInMesh(MeshKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= builtIns_.size())
        return kNoMesh;
    if (builtIns_[index] == kNoMesh)
        builtIns_[index] = uploadMesh(buildMesh(kind));
    return builtIns_[index];
}

Bounds RenderDevice::meshBounds(MeshId mesh) const {
    return mesh < bounds_.size() ? bounds_[mesh] : Bounds{};
}

uint32_t RenderDevice::triangleCount(MeshId mesh) const {
    return mesh < triangles_.size() ? triangles_[mesh] : 0;
}

TextureId RenderDevice::uploadTexture(std::string_view name, const RgbaImage& image,
                                      const TextureOptions& options) {
    if (image.empty())
        return kNoTexture;
    for (auto& [known, id] : textures_)
        if (known == name) {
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
    for (const BuiltInTexture& texture : builtInTextures())
        uploadTexture(texture.name, buildTexture(texture.name), texture.options);
}

}  // namespace tv
