/*
 * Collects one frame's drawables in separate vectors, with the characters of all texts packed end
 * to end in one string. Text entries hold an offset and a length into that string, so clear()
 * drops the entries and the characters together.
 */
#include "platform/render/draw_list.hpp"

namespace tv {

void DrawList::clear() {
    meshes_.clear();
    particles_.clear();
    quads_.clear();
    texts_.clear();
    worldTexts_.clear();
    textStore_.clear();
}

void DrawList::addMesh(MeshId mesh, const glm::mat4& world, const SurfaceParams& surface) {
    if (mesh == kNoMesh)
        return;
    meshes_.push_back(MeshInstance{mesh, world, surface});
}

uint32_t DrawList::storeText(std::string_view text) {
    const auto begin = static_cast<uint32_t>(textStore_.size());
    // Offsets stay valid when this append reallocates the store, where pointers would dangle.
    // After "Lap" and "Best" the store holds "LapBest" and the second text begins at 3.
    textStore_.append(text);
    return begin;
}

void DrawList::addText(std::string_view text, const UiTextStyle& style) {
    if (text.empty())
        return;
    const uint32_t begin = storeText(text);
    texts_.push_back(UiText{begin, static_cast<uint32_t>(text.size()), style});
}

void DrawList::addWorldText(std::string_view text, const glm::vec3& position, float height,
                            const glm::vec4& color, bool bold) {
    if (text.empty())
        return;
    const uint32_t begin = storeText(text);
    worldTexts_.push_back(
        WorldText{begin, static_cast<uint32_t>(text.size()), position, height, color, bold});
}

std::size_t DrawList::capacityBytes() const {
    return meshes_.capacity() * sizeof(MeshInstance) + particles_.capacity() * sizeof(Particle) +
           quads_.capacity() * sizeof(UiQuad) + texts_.capacity() * sizeof(UiText) +
           worldTexts_.capacity() * sizeof(WorldText) + textStore_.capacity();
}

}  // namespace tv
