#pragma once

namespace tv {

/// Physics layers, 0..31. Rays and collisions filter by them; a pair can be switched off. The
/// engine names only the layers every game has; a game numbers its own from 8 up.
namespace layers {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;  ///< never hit by rays cast with the default mask
constexpr int Water = 4;
constexpr int UI = 5;
constexpr int FirstGameLayer = 8;  ///< layers from here to 31 are the game's
constexpr int Count = 32;

/// Mask for "every layer but IgnoreRaycast", the default for ray casts.
constexpr unsigned kDefaultRayMask = ~(1u << IgnoreRaycast);
}  // namespace layers

/// Bit mask of one layer, as rays take it (0 for a number outside 0..31).
inline unsigned layerMask(int layer) {
    return layer >= 0 && layer < layers::Count ? 1u << layer : 0u;
}

}  // namespace tv
