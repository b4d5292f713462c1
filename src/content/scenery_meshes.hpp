#pragma once
#include <cstdint>

#include "platform/render/mesh_catalog.hpp"

namespace tv {

/// The land and the things along the level roads beyond the road props: hills over tunnels and on
/// the skyline, street lamps, rocks, palms, water under bridges, bridge girders and piers, and
/// traffic cones. They stand on y = 0 at their origin and face +z; the painted parts take the
/// material colour.
enum class SceneryMesh : uint8_t {
    Hill,          ///< a rounded mound 1 across (x and z) and 1 high
    LampPost,      ///< an 8 m pole with its arm reaching over +x and the lamp housing
    LampGlow,      ///< the lamp's light, for an emissive material, where LampPost hangs it
    Rock,          ///< a boulder about 1 across
    Palm,          ///< a palm about 7 m tall
    Water,         ///< a flat square 1 across in y = 0
    BridgeGirder,  ///< a steel truss side 10 m long (along z) and 2.4 m high
    BridgePier,    ///< a concrete pier 1 high, for scaling to the depth below a deck
    Cone,          ///< a traffic cone
    Count
};

/// The mesh's place in the shared mesh catalog (made on first use).
MeshAsset sceneryMesh(SceneryMesh mesh);
/// The mesh at its default size.
MeshData buildSceneryMesh(SceneryMesh mesh);

/// The passage a tunnel's tube takes through its hill: `halfWidth` either side of the middle,
/// `shoulder` high at its sides and `top` high in the middle, an arch between. Scene units.
struct TunnelPassage {
    float halfWidth = 8;
    float shoulder = 4.4f;
    float top = 7.4f;
};

/// A hill `width` across (x), `height` high and `length` long (z), with `passage` cut through it
/// along z: the hill over a tunnel, whose tube shows where it leaves the hillside near both ends.
/// Scene units; the painted parts take the tint.
MeshData buildTunnelHill(float width, float height, float length, const TunnelPassage& passage);
/// That hill's place in the shared mesh catalog (one per size, made on first use).
MeshAsset tunnelHillMesh(float width, float height, float length, const TunnelPassage& passage);

}  // namespace tv
