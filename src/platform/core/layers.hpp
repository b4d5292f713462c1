#pragma once
#include <string_view>

namespace tv {

/// Physics layers, 0..31. Rays and collisions filter by them; a pair can be switched off.
namespace layers {
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;  ///< never hit by rays cast with the default mask
constexpr int UI = 5;
constexpr int Ground = 8;         ///< roads, terrain, ramps
constexpr int RaceOpponents = 9;  ///< circuit-race computer cars
constexpr int RacePlayer = 10;    ///< the circuit-race player's car
constexpr int RaceTraffic = 11;   ///< circuit-race traffic
constexpr int Traffic = 12;       ///< traffic cars of the traffic racer ("Traffic")
constexpr int Count = 32;

/// Mask for "every layer but IgnoreRaycast", the default for ray casts.
constexpr unsigned kDefaultRayMask = ~(1u << IgnoreRaycast);
}  // namespace layers

/// The layer called `name`, or -1 when there is none.
int layerFromName(std::string_view name);
/// The name of `layer`, or "" for an unnamed layer.
std::string_view layerName(int layer);
/// Bit mask of the named layers, as rays take it.
inline unsigned layerMask(int layer) {
    return layer >= 0 && layer < layers::Count ? 1u << layer : 0u;
}

}  // namespace tv
