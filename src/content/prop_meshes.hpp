#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "content/prop_builders.hpp"
#include "platform/render/mesh_catalog.hpp"

namespace tv {

/// The game's own meshes: car bodies, wheels, the truck and the roadside props.
enum class PropMesh : uint8_t {
    CarHatch,
    CarSedan,
    CarSports,
    CarVan,
    CarPickup,
    CarSuv,
    CarMuscle,
    CarRoadster,
    CarWedge,
    Wheel,
    Truck,
    Road,
    Barrier,
    Ramp,
    Tunnel,
    Tree,
    Building,
    CheckpointGate,
    DestinationGate,
    Count
};
inline constexpr int kPropMeshCount = static_cast<int>(PropMesh::Count);

/// Name of a prop as scene data writes it ("car_sedan", "wheel", "road"...).
std::string_view propMeshName(PropMesh prop);
/// The prop with that name, or nullopt.
std::optional<PropMesh> propMeshFromName(std::string_view name);

/// The body shape of a car prop, or nullopt for every other prop.
std::optional<CarShape> carShapeOf(PropMesh prop);

/// The prop's place in the mesh catalog; the game's props are added to it on the first call.
MeshAsset propMesh(PropMesh prop);
/// Adds every prop to the shared mesh catalog (once; later calls do nothing).
void registerPropMeshes();

/// The prop at its default size, and its simpler stand-in for when it looks small (the same size
/// and colours with the fine detail left out; nullopt for props that need none).
MeshData buildPropMesh(PropMesh prop);
std::optional<MeshData> buildPropLowDetail(PropMesh prop);
/// Radius on screen, pixels, below which the stand-in of `prop` is drawn.
float propLowDetailBelowPixels(PropMesh prop);

}  // namespace tv
