#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh_data.hpp"

namespace tv {

/// A mesh made by code, by its place in the catalog.
using MeshAsset = uint16_t;
inline constexpr MeshAsset kNoMeshAsset = 0xFFFF;

/// How to make one mesh of the catalog, and the simpler stand-in drawn while it looks small.
struct MeshRecipe {
    std::string name;                 ///< what scene data writes ("cube", "car_sedan")
    std::function<MeshData()> build;  ///< the mesh at its default size
    std::function<std::optional<MeshData>()> buildLowDetail;  ///< empty: no stand-in
    float lowDetailBelowPixels = 10;  ///< radius on screen, pixels, below which the stand-in is drawn
};

/// The meshes a game makes by code, named once at start-up and made by each render device on
/// first use. One catalog serves the whole process: recipes never change once added. The
/// platform adds its primitives ("cube", "sphere", "cylinder", "ground_tile"); the game adds its
/// own content.
class MeshCatalog {
  public:
    static MeshCatalog& shared();

    /// Adds a recipe, or replaces the one with the same name (keeping its place). Returns its place.
    MeshAsset add(MeshRecipe recipe);
    /// The place of the recipe called `name`, or nullopt.
    std::optional<MeshAsset> find(std::string_view name) const;
    /// The recipe at `asset`; nullptr for kNoMeshAsset or an unknown place.
    const MeshRecipe* recipe(MeshAsset asset) const;
    std::size_t size() const { return recipes_.size(); }

  private:
    MeshCatalog();
    std::vector<MeshRecipe> recipes_;
};

/// The platform's primitives, centred on the origin (the ground tile lies in y = 0).
namespace primitives {
MeshAsset cube();      ///< 1 × 1 × 1
MeshAsset sphere();    ///< diameter 1
MeshAsset cylinder();  ///< diameter 1, height 1 along y
/// A flat square 50 across, its texture repeating 10 times.
MeshAsset groundTile();
}  // namespace primitives

/// A flat square of `size` in y = 0 facing up, with texture coordinates repeating `tiles` times.
MeshData buildGroundTile(float size = 50, int tiles = 10);

}  // namespace tv
