#pragma once

namespace tv {

class Scene;
class VehicleController;

/// The car the player drives: the VehicleController of the object named "Player", or else the
/// first player-driven car in the scene; nullptr when there is none. A lookup by name: keep the
/// result rather than asking every frame.
VehicleController* playerCarOf(Scene& scene);

}  // namespace tv
