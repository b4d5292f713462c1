#pragma once
#include <span>

#include <glm/glm.hpp>

#include "platform/core/scene.hpp"

namespace tv {

struct CarSpec;

/// The bodies traffic is built with: four car shapes and the lorry.
enum class TrafficBody { Hatch, Sedan, Sports, Van, Truck };

/// Traffic cars' origins stand this far above the road, inside their body box, so that their
/// sensor rays start inside their own collider and meet other cars' bodies. Path points of
/// traffic lanes are placed at this height above the road. Scene units.
inline constexpr float kTrafficRideHeight = 0.6f;

/// The paints traffic comes in, RGBA 0..1.
std::span<const glm::vec4> trafficPaints();

/// A traffic car driven by a TrafficController: a solid box around its origin on the traffic
/// layer, tagged "Traffic", braking for "Traffic", with a rigid body for its first 3 s, a painted
/// `body`, four drawn wheels that its driver spins, and removal once it falls out of the world.
/// The scene gives it its `PathGroup` (and its speeds and starting point).
Prefab trafficCarPrefab(TrafficBody body, const glm::vec4& paint);

/// Which wheel-driven driver a computer car carries.
enum class ComputerDriverKind {
    Rival,           ///< AICarStraightScript: the traffic racer's rival
    CircuitTraffic,  ///< AICarScript: traffic of the circuit race, tagged "Traffic"
};

/// A computer car of `model` on its wheel colliders: the painted body, wheels drawn by
/// TrafficAIWheelScript, a sound source for the horn, a headlight flash (off), and its driver
/// wired to the four wheels and tuned to the car's size. The scene gives the driver its
/// `PathGroup` and `topSpeed` (in the drivers' speed measure).
Prefab computerCarPrefab(const CarSpec& model, ComputerDriverKind driver);

}  // namespace tv
