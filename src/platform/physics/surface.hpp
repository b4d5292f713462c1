#pragma once
#include <algorithm>

namespace tv {

/// How a collider's ground treats the tyres rolling on it. Wheels read the surface of whatever
/// their suspension ray meets; a collider that was never given one is dry road.
struct Surface {
    /// Multiple of the tyre's own grip: 1 dry road, about 0.6 grass or gravel, about 0.2 ice.
    float grip = 1;
    /// Share of a wheel's load that resists its rolling at walking pace: about 0.015 on a road,
    /// 0.05..0.1 on grass or sand. 0 rolls forever.
    float rollingResistance = 0.015f;
    /// Further share of the load, per (100 km/h)² of rolling speed: rough or soft ground that
    /// drags harder the faster it is crossed. 0 on a smooth road.
    float speedResistance = 0;

    /// Dry tarmac.
    static Surface road() { return {}; }
    /// Grass or soft verge: slippery, and dragging the car down to about 100 km/h at full throttle.
    static Surface grass() { return {0.6f, 0.06f, 0.3f}; }
};

/// The force resisting a wheel's rolling on `surface` under `load` newtons at `speed` scene
/// units per second (either sign; only its size counts), in newtons, >= 0. (Inline: every wheel
/// asks it every step.)
inline float rollingResistanceForce(const Surface& surface, float load, float speed) {
    constexpr float kReferenceSpeed = 100.0f / 3.6f;  // units per second
    const float relative = speed / kReferenceSpeed;
    const float share = std::max(surface.rollingResistance, 0.0f) +
                        std::max(surface.speedResistance, 0.0f) * relative * relative;
    return share * std::max(load, 0.0f);
}

}  // namespace tv
