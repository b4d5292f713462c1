#pragma once
#include "platform/core/scene.hpp"

namespace tv {

struct CarSpec;

/// A car template as the game shows it: the driving prefab of `model` with a painted body whose
/// size matches its colliders, four wheels that turn and steer with their wheel colliders, and the
/// player's stored steering scheme applied when it starts.
Prefab dressedCarPrefab(const CarSpec& model);
/// The same with its body painted by `paint`, a material shared with the garage, so that a car
/// repainted there drives in its new colour.
Prefab dressedCarPrefab(const CarSpec& model, MaterialPtr paint);
/// The car as the garage shows it on its stand: body and wheels only, nothing that drives or
/// collides, standing on its origin; the body painted by `paint` (its own colour when null).
Prefab showroomCarPrefab(const CarSpec& model, MaterialPtr paint);

/// Adds the look to a car built from a driving prefab.
void dressCar(GameObject& car, const CarSpec& model);

/// Adds only the painted body of `model` to a car (for cars whose wheels are drawn by other means).
void dressCarBody(GameObject& car, const CarSpec& model);

}  // namespace tv
