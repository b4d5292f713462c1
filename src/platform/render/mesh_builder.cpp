#include "platform/render/mesh_builder.hpp"

#include <array>

#include "platform/render/mesh_palette.hpp"

namespace tv {

namespace {
// The order must follow the values of MeshKind, because both lookups below convert directly
// between position and enum value.
constexpr std::array<std::string_view, kMeshKindCount> kNames = {
    "car_hatch",   "car_sedan", "car_sports", "car_van",  "wheel",    "truck",           "road",
    "barrier",     "ramp",      "tunnel",     "tree",     "building", "checkpoint_gate", "destination_gate",
    "ground_tile", "cube",      "sphere",     "cylinder",
};
}  // namespace

std::string_view meshKindName(MeshKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kNames.size() ? kNames[index] : std::string_view("unknown");
}

// The match is exact, case included; a name outside the table gives nullopt.
std::optional<MeshKind> meshKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<MeshKind>(i);
    return std::nullopt;
}

MeshData buildMesh(MeshKind kind) {
    MeshData mesh;
    const glm::vec4 white{1, 1, 1, kPainted};
    switch (kind) {
        case MeshKind::CarHatch:
            return buildCarBody(CarShape::Hatch);
        case MeshKind::CarSedan:
            return buildCarBody(CarShape::Sedan);
        case MeshKind::CarSports:
            return buildCarBody(CarShape::Sports);
        case MeshKind::CarVan:
            return buildCarBody(CarShape::Van);
        case MeshKind::Wheel:
            return buildWheel();
        case MeshKind::Truck:
            return buildTruck();
        case MeshKind::Road:
            return buildRoad();
        case MeshKind::Barrier:
            return buildBarrier();
        case MeshKind::Ramp:
            return buildRamp();
        case MeshKind::Tunnel:
            return buildTunnel();
        case MeshKind::Tree:
            return buildTree();
        case MeshKind::Building:
            return buildBuilding();
        case MeshKind::CheckpointGate:
            return buildCheckpointGate();
        case MeshKind::DestinationGate:
            return buildDestinationGate();
        case MeshKind::GroundTile:
            return buildGroundTile();
        case MeshKind::Cube:
            mesh.addBox({0, 0, 0}, {1, 1, 1}, white);
            break;
        case MeshKind::Sphere:
            mesh.addSphere({0, 0, 0}, 0.5f, 16, 12, white);
            break;
        case MeshKind::Cylinder:
            mesh.addCylinder({0, 0, 0}, {0, 1, 0}, 0.5f, 1, 16, white, white);
            break;
        // Count is no real mesh and yields an empty one, whose bounds are the default ones.
        case MeshKind::Count:
            break;
    }
    mesh.computeBounds();
    return mesh;
}

std::optional<MeshData> buildLowDetailMesh(MeshKind kind) {
    MeshData mesh;
    switch (kind) {
        case MeshKind::CarHatch:
            return buildCarBodyLow(CarShape::Hatch);
        case MeshKind::CarSedan:
            return buildCarBodyLow(CarShape::Sedan);
        case MeshKind::CarSports:
            return buildCarBodyLow(CarShape::Sports);
        case MeshKind::CarVan:
            return buildCarBodyLow(CarShape::Van);
        case MeshKind::Wheel: {
            // Same size as the detailed wheel, rim discs included, so nothing jumps at the switch.
            const MeshData full = buildWheel();
            // The wheel turns about x, so its extent in y is the diameter and its extent in x the
            // width.
            const glm::vec3 size = full.bounds.size();
            mesh.addCylinder({0, 0, 0}, {1, 0, 0}, size.y * 0.5f, size.x, 6, palette::kTyre,
                             palette::kRimDark);
            break;
        }
        case MeshKind::Truck:
            // The cab covers z 2.6 to 4.5 and the trailer z -4.5 to 2.4, which leaves a gap of 0.2
            // in a total length of 9.
            mesh.addBox({0, 1.8f, 3.55f}, {2.4f, 2.6f, 1.9f}, palette::kPaint);
            mesh.addBox({0, 2.35f, -1.05f}, {2.5f, 2.9f, 6.9f}, palette::kTrailer);
            break;
        case MeshKind::Tree:
            // The trunk reaches from y 0 to 1.8 and the cone from 1.3 to 6, so the foliage hides
            // the top of the trunk.
            mesh.addCylinder({0, 0.9f, 0}, {0, 1, 0}, 0.18f, 1.8f, 4, palette::kBark, palette::kBark);
            mesh.addCone({0, 1.3f, 0}, 1.5f, 6.0f - 1.3f, 5, palette::kLeaves);
            break;
        case MeshKind::Building: {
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

// Kinds without a case of their own get 10, the same value a MeshRecipe starts with.
float lowDetailBelowPixels(MeshKind kind) {
    switch (kind) {
        case MeshKind::Wheel:
            return 6;
        case MeshKind::Tree:
            return 12;
        case MeshKind::Building:
            return 25;
        default:
            return 10;
    }
}

}  // namespace tv
