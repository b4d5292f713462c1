#pragma once
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/render/mesh_data.hpp"

namespace tv {

/// The meshes this game makes by code. Objects face +z with +y up; vehicles, trees, buildings
/// and gates stand on y = 0 at their origin; roads, barriers and tunnels run along z, centred on
/// the origin. Each builder gives the mesh at the size its arguments ask for; scenes reach the
/// default sizes through the mesh catalog (see prop_meshes.hpp).

/// The car bodies.
enum class CarShape : uint8_t { Hatch, Sedan, Sports, Van, Pickup, Suv, Muscle, Roadster, Wedge };
/// Every car body, in enum order.
inline constexpr std::array<CarShape, 9> kCarShapes{CarShape::Hatch,  CarShape::Sedan,    CarShape::Sports,
                                                    CarShape::Van,    CarShape::Pickup,   CarShape::Suv,
                                                    CarShape::Muscle, CarShape::Roadster, CarShape::Wedge};

/// Where the driver sits in a body: the windscreen and side windows, in the body's own space.
struct CabinLayout {
    float belt = 0.9f;             ///< height where the windows start, scene units
    float glassTop = 1.4f;         ///< height of the windscreen's top edge
    float windscreenFoot = 0.75f;  ///< z of the windscreen's foot
    float windscreenTop = 0.05f;   ///< z of its top edge
    float roofRear = -0.77f;       ///< z where the roof ends behind it
    float halfWidth = 0.82f;       ///< half the cabin's width at the belt
};

/// Where a vehicle's wheels go and how big they are, in the body's own space.
struct VehicleLayout {
    glm::vec3 size{0};          ///< body extent along x (width), y (height) and z (length), scene units
    CabinLayout cabin;          ///< the driver's place
    float wheelRadius = 0.33f;  ///< scene units
    float wheelWidth = 0.22f;   ///< scene units
    /// Wheel centres: front left, front right, rear left, rear right (then any extra axles).
    std::array<glm::vec3, 6> wheels{};
    int wheelCount = 4;
};

/// Size and wheel layout of a car shape (wheels touch y = 0).
VehicleLayout carLayout(CarShape shape);
/// Size and wheel layout of the truck: two front wheels and four rear wheels.
VehicleLayout truckLayout();

/// A car body without wheels; the paint (alpha 1 vertices) takes the material colour.
MeshData buildCarBody(CarShape shape);
/// The body as seen from afar: lower body, cabin and roof only.
MeshData buildCarBodyLow(CarShape shape);
/// A wheel turning about x: tyre, rim and spokes (so the spin shows), centred on the origin.
MeshData buildWheel(float radius = 0.33f, float width = 0.22f);
/// A lorry with a painted cab and a plain box trailer, without wheels.
MeshData buildTruck();

/// Shape of a straight road piece.
struct RoadOptions {
    float length = 20;       ///< along z, scene units; pieces tile end to end
    int lanes = 3;           ///< lanes side by side, 1..8
    float laneWidth = 3.5f;  ///< scene units
    float shoulder = 0.75f;  ///< paved strip outside the edge lines, scene units
    float dashLength = 3;    ///< lane divider dash, scene units
    float dashGap = 2;       ///< gap between dashes, scene units (the period should divide `length`)
    bool twoWay = false;     ///< a solid double centre line instead of the middle divider
};
/// Road surface with lane markings as raised geometry (white dashes and edges, yellow centre).
MeshData buildRoad(const RoadOptions& options = {});
/// A concrete roadside barrier of `length` along z.
MeshData buildBarrier(float length = 4);
/// A jump ramp rising along +z to `height`, striped on its slope.
MeshData buildRamp(float width = 4, float length = 6, float height = 1.5f);
/// A tunnel section along z: walls, a polygonal vault and ceiling lamps.
MeshData buildTunnel(float length = 10, float innerWidth = 14, float innerHeight = 6.5f);
/// A low-poly pine: trunk and three cones, `height` tall.
MeshData buildTree(float height = 6);
/// A block with rows of windows; the walls take the material colour.
MeshData buildBuilding(float width = 10, float depth = 10, float height = 16);
/// Two posts and a banner spanning `width` across x; the posts take the material colour.
MeshData buildCheckpointGate(float width = 14, float height = 5.5f);
/// The finish arch with a chequered banner spanning `width` across x.
MeshData buildDestinationGate(float width = 16, float height = 6.5f);

}  // namespace tv
