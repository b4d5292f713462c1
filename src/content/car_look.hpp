#pragma once
#include "platform/core/scene.hpp"

namespace tv {

struct CarSpec;

/// A car template as the game shows it: the driving prefab of `model` with a painted body whose
/// size matches its colliders, four wheels that turn and steer with their wheel colliders, and the
/// player's stored steering scheme applied when it starts.
Prefab dressedCarPrefab(const CarSpec& model);

/// Adds the look to a car built from a driving prefab.
void dressCar(GameObject& car, const CarSpec& model);

/// Adds only the painted body of `model` to a car (for cars whose wheels are drawn by other means).
void dressCarBody(GameObject& car, const CarSpec& model);

}  // namespace tv
