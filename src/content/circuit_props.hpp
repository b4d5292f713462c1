#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/render/mesh_catalog.hpp"

namespace tv {

/// The scenery of the circuit race's tracks, beyond the shared roadside props: rocks, desert and
/// coast plants, broad-leaved trees and pines that take a season's tint, grandstands, tyre stacks,
/// lamp posts, billboards and the mountains on the horizon. Painted parts take the renderer's
/// tint (foliage, rock, seats, boards), so one mesh serves every theme.
enum class CircuitProp : uint8_t {
    Rock,
    Cactus,
    Palm,
    Bush,
    RoundTree,
    Pine,
    Grandstand,
    TyreStack,
    LampPost,
    Billboard,
    Mountain,
    SnowyMountain,
    Count
};
inline constexpr int kCircuitPropCount = static_cast<int>(CircuitProp::Count);

/// Name of a prop as the track table writes it ("rock", "palm", "grandstand"...).
std::string_view circuitPropName(CircuitProp prop);
std::optional<CircuitProp> circuitPropFromName(std::string_view name);
/// The prop's place in the mesh catalog; every circuit prop is added to it on the first call.
MeshAsset circuitPropMesh(CircuitProp prop);
/// The mesh of a scenery name of the track table: a circuit prop or one of the shared roadside
/// props ("tree", "building", "barrier"...); nullopt for a name neither knows.
std::optional<MeshAsset> sceneryMesh(std::string_view name);

/// The prop at its default size: each stands on y = 0 at its origin and faces +z.
MeshData buildCircuitProp(CircuitProp prop);

}  // namespace tv
