#pragma once
#include "platform/core/layers.hpp"

namespace tv {

/// This game's physics layers.
namespace gameLayers {
constexpr int Ground = layers::FirstGameLayer;  ///< roads, terrain, ramps, barriers
constexpr int RaceOpponents = 9;                ///< circuit-race computer cars
constexpr int RacePlayer = 10;                  ///< the circuit-race player's car
constexpr int RaceTraffic = 11;                 ///< circuit-race traffic
constexpr int Traffic = 12;                     ///< traffic cars of the traffic racer (tag "Traffic" too)
}  // namespace gameLayers

}  // namespace tv
