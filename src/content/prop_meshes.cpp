/*
 * Connects each PropMesh value to a name, a builder and an optional simpler mesh, and registers
 * them all in the shared catalog. The first call to propMesh or registerPropMeshes runs the
 * registration, and later calls reuse the stored handles. The enum value is the index into both
 * the names and the handles, so a new prop needs its name at the matching place and a case in
 * buildPropMesh.
 */
#include "content/prop_meshes.hpp"

#include <array>

#include "content/mesh_palette.hpp"
#include "content/prop_builders.hpp"

namespace tv {

namespace {
// Must follow the PropMesh order. A forgotten name at the end still compiles and leaves an empty
// string for the last prop.
constexpr std::array<std::string_view, kPropMeshCount> kNames = {
    "car_hatch",        "car_sedan",    "car_sports", "car_van", "car_pickup", "car_suv",
    "car_muscle",       "car_roadster", "car_wedge",  "wheel",   "truck",      "road",
    "barrier",          "ramp",         "tunnel",     "tree",    "building",   "checkpoint_gate",
    "destination_gate",
};

std::array<MeshAsset, kPropMeshCount> registeredAssets() {
    std::array<MeshAsset, kPropMeshCount> assets{};
    MeshCatalog& catalog = MeshCatalog::shared();
    for (int i = 0; i < kPropMeshCount; ++i) {
        const auto prop = static_cast<PropMesh>(i);
        MeshRecipe recipe;
        recipe.name = std::string(kNames[static_cast<std::size_t>(i)]);
        // Captures the prop by value because the recipe outlives this loop.
        recipe.build = [prop] { return buildPropMesh(prop); };
        // Builds the simpler mesh just to learn whether there is one, then discards it; the recipe
        // gets a builder only for props that have one.
        if (buildPropLowDetail(prop))
            recipe.buildLowDetail = [prop] { return buildPropLowDetail(prop); };
        recipe.lowDetailBelowPixels = propLowDetailBelowPixels(prop);
        assets[static_cast<std::size_t>(i)] = catalog.add(std::move(recipe));
    }
    return assets;
}

const std::array<MeshAsset, kPropMeshCount>& assets() {
    // A function-local static is initialised once, even with several threads calling, so no prop
    // is added to the catalog twice from here.
    static const std::array<MeshAsset, kPropMeshCount> registered = registeredAssets();
    return registered;
}

}  // namespace

std::optional<CarShape> carShapeOf(PropMesh prop) {
    // The car bodies come first among the props, in the same order as their shapes.
    const int offset = static_cast<int>(prop) - static_cast<int>(PropMesh::CarHatch);
    // CarVan has offset 3 and gives kCarShapes[3], the Van; Wheel has offset 9, equal to the
    // number of shapes, and gives nullopt.
    if (offset < 0 || offset >= static_cast<int>(kCarShapes.size()))
        return std::nullopt;
    return kCarShapes[static_cast<std::size_t>(offset)];
}

std::string_view propMeshName(PropMesh prop) {
    const auto index = static_cast<std::size_t>(prop);
    return index < kNames.size() ? kNames[index] : std::string_view("unknown");
}

std::optional<PropMesh> propMeshFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<PropMesh>(i);
    return std::nullopt;
}

MeshAsset propMesh(PropMesh prop) {
    const auto index = static_cast<std::size_t>(prop);
    return index < assets().size() ? assets()[index] : kNoMeshAsset;
}

void registerPropMeshes() {
    (void)assets();
}

MeshData buildPropMesh(PropMesh kind) {
    // Cars are handled before the switch, so its default is reached only by values with no
    // builder, which yield an empty mesh.
    if (const std::optional<CarShape> shape = carShapeOf(kind))
        return buildCarBody(*shape);
    MeshData mesh;
    switch (kind) {
        case PropMesh::Wheel:
            return buildWheel();
        case PropMesh::Truck:
            return buildTruck();
        case PropMesh::Road:
            return buildRoad();
        case PropMesh::Barrier:
            return buildBarrier();
        case PropMesh::Ramp:
            return buildRamp();
        case PropMesh::Tunnel:
            return buildTunnel();
        case PropMesh::Tree:
            return buildTree();
        case PropMesh::Building:
            return buildBuilding();
        case PropMesh::CheckpointGate:
            return buildCheckpointGate();
        case PropMesh::DestinationGate:
            return buildDestinationGate();
        default:  // the car bodies above, and Count
            break;
    }
    mesh.computeBounds();
    return mesh;
}

std::optional<MeshData> buildPropLowDetail(PropMesh kind) {
    if (const std::optional<CarShape> shape = carShapeOf(kind))
        return buildCarBodyLow(*shape);
    MeshData mesh;
    switch (kind) {
        case PropMesh::Wheel: {
            // Same size as the detailed wheel, rim discs included, so nothing jumps at the switch.
            const MeshData full = buildWheel();
            // Reads the size from the detailed wheel's bounds: half the height is the radius and
            // the x extent is the width, so a change to buildWheel's defaults carries over.
            const glm::vec3 size = full.bounds.size();
            mesh.addCylinder({0, 0, 0}, {1, 0, 0}, size.y * 0.5f, size.x, 6, palette::kTyre,
                             palette::kRimDark);
            break;
        }
        case PropMesh::Truck:
            // The cab spans z 2.6 to 4.5 and the trailer z -4.5 to 2.4, which keeps the gap
            // between them visible.
            mesh.addBox({0, 1.8f, 3.55f}, {2.4f, 2.6f, 1.9f}, palette::kPaint);
            mesh.addBox({0, 2.35f, -1.05f}, {2.5f, 2.9f, 6.9f}, palette::kTrailer);
            break;
        case PropMesh::Tree:
            mesh.addCylinder({0, 0.9f, 0}, {0, 1, 0}, 0.18f, 1.8f, 4, palette::kBark, palette::kBark);
            // The cone starts at 1.3, below the trunk's top at 1.8, and ends at 6, buildTree's
            // default height; change both together.
            mesh.addCone({0, 1.3f, 0}, 1.5f, 6.0f - 1.3f, 5, palette::kLeaves);
            break;
        case PropMesh::Building: {
            const MeshData full = buildBuilding();
            const float height = full.bounds.max.y - 0.3f;
            mesh.addBox({0, height * 0.5f, 0}, {10, height, 10}, palette::kPaint);
            mesh.addBox({0, height + 0.15f, 0}, {10.3f, 0.3f, 10.3f}, palette::kRoof);
            break;
        }
        default:
            return std::nullopt;
    }
    mesh.computeBounds();
    return mesh;
}

float propLowDetailBelowPixels(PropMesh kind) {
    switch (kind) {
        case PropMesh::Wheel:
            return 6;
        case PropMesh::Tree:
            return 12;
        case PropMesh::Building:
            return 25;
        default:
            return 10;
    }
}

}  // namespace tv
