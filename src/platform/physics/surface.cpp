/*
 * Resists rolling with a share of the wheel's load that grows with speed squared.
 */
#include "platform/physics/surface.hpp"

#include <algorithm>

namespace tv {

float rollingResistanceForce(const Surface& surface, float load, float speed) {
    constexpr float kReferenceSpeed = 100.0f / 3.6f;  // units per second
    const float relative = speed / kReferenceSpeed;
    // Grass at half the reference speed: 0.06 + 0.3 × 0.25 = 0.135.
    const float share = std::max(surface.rollingResistance, 0.0f) +
                        std::max(surface.speedResistance, 0.0f) * relative * relative;
    return share * std::max(load, 0.0f);
}

}  // namespace tv
