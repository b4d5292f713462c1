/*
 * Keeps a list of named mesh recipes in which a recipe's position serves as its handle. The
 * constructor adds the four primitives first, and the fixed handles at the end of the file rely on
 * that order. A recipe only describes how to build: geometry is made when its build function is
 * called.
 */
#include "platform/render/mesh_catalog.hpp"

#include <algorithm>

namespace tv {
namespace {

constexpr glm::vec4 kWhitePaint{1, 1, 1, kPainted};

// The add functions of MeshData leave the bounds alone, so they are computed once the shape is
// complete.
MeshData finished(MeshData mesh) {
    mesh.computeBounds();
    return mesh;
}

}  // namespace

MeshData buildGroundTile(float size, int tiles) {
    MeshData mesh;
    const float h = size * 0.5f;
    // A count of zero or less is raised to 1. With the defaults, 50 units and 10 tiles, the
    // texture repeats every 5 units.
    const float t = static_cast<float>(std::max(1, tiles));
    const glm::vec2 uvs[4] = {{0, t}, {t, t}, {t, 0}, {0, 0}};
    mesh.addQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0}, kWhitePaint, uvs);
    return finished(std::move(mesh));
}

MeshCatalog::MeshCatalog() {
    // The primitives come first, so their places are the same in every run.
    add({"cube", [] {
             MeshData m;
             m.addBox({0, 0, 0}, {1, 1, 1}, kWhitePaint);
             return finished(std::move(m));
         }});
    add({"sphere", [] {
             MeshData m;
             m.addSphere({0, 0, 0}, 0.5f, 16, 12, kWhitePaint);
             return finished(std::move(m));
         }});
    add({"cylinder", [] {
             MeshData m;
             m.addCylinder({0, 0, 0}, {0, 1, 0}, 0.5f, 1, 16, kWhitePaint, kWhitePaint);
             return finished(std::move(m));
         }});
    add({"ground_tile", [] { return buildGroundTile(); }});
}

MeshCatalog& MeshCatalog::shared() {
    static MeshCatalog catalog;
    return catalog;
}

MeshAsset MeshCatalog::add(MeshRecipe recipe) {
    for (std::size_t i = 0; i < recipes_.size(); ++i)
        if (recipes_[i].name == recipe.name) {
            // Replacing in place keeps handles given out earlier valid; they now lead to the new
            // recipe.
            recipes_[i] = std::move(recipe);
            return static_cast<MeshAsset>(i);
        }
    recipes_.push_back(std::move(recipe));
    return static_cast<MeshAsset>(recipes_.size() - 1);
}

std::optional<MeshAsset> MeshCatalog::find(std::string_view name) const {
    for (std::size_t i = 0; i < recipes_.size(); ++i)
        if (recipes_[i].name == name)
            return static_cast<MeshAsset>(i);
    return std::nullopt;
}

// The pointer leads into the vector, so a later add that grows it can invalidate the pointer.
const MeshRecipe* MeshCatalog::recipe(MeshAsset asset) const {
    return asset < recipes_.size() ? &recipes_[asset] : nullptr;
}

namespace primitives {
// These numbers repeat the order of the add calls in the constructor and must change together with
// it.
MeshAsset cube() {
    return 0;
}
MeshAsset sphere() {
    return 1;
}
MeshAsset cylinder() {
    return 2;
}
MeshAsset groundTile() {
    return 3;
}
}  // namespace primitives

}  // namespace tv
