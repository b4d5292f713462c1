#pragma once
#include "content/traffic_levels.hpp"

namespace tv {

class Engine;

/// The traffic racer's levels as shipped in the assets folder (traffic_levels.json); a missing or
/// damaged file gives the plain fallback and says why in `problems`.
TrafficLevelsLoad loadShippedTrafficLevels();

/// Hands the shipped levels to `engine`, writing a warning to its log for a file that cannot be used.
void useShippedTrafficLevels(Engine& engine);

}  // namespace tv
