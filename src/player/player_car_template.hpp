#pragma once
#include "platform/core/handle.hpp"
#include "platform/core/material.hpp"
#include "platform/core/scene.hpp"

namespace tv {

struct CarSpec;

/// What a level hands the player's car template.
struct PlayerCarSetup {
    /// Marks the road's direction: a car put back on the road takes its rotation. May be null.
    Ref<GameObject> roadDirection;
    /// Distance, scene units, at which a checkpoint counts as reached (the car's origin to the
    /// point): a road is wider than a car, so a level sets it to cover the lanes.
    float checkpointReach = 1;
    /// The body's paint, shared with the garage so that a car repainted there drives in its new
    /// colour; null for the make's own colour.
    MaterialPtr paint;
};

/// The player's car of a traffic-racer level: the dressed car of `model` with the components the
/// level rules need (direction check, trigger and collision rules, lane clearing, leaving the
/// world), nitro flames at the exhaust (tagged "carnosparticle") and the spark effect of a crash.
Prefab playerCarPrefab(const CarSpec& model, const PlayerCarSetup& setup);

/// Hot sparks that fly out of a crash and fall (a template for the collision rule).
Prefab sparksPrefab();

}  // namespace tv
