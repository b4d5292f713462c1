#include "platform/render/mesh_builder.hpp"

#include <array>

namespace tv {

namespace {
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
        case MeshKind::Count:
            break;
    }
    mesh.computeBounds();
    return mesh;
}

}  // namespace tv
