#pragma once

namespace tv {

class GameObject;
class Scene;

/// The driving sandbox: flat ground, a long straight road, a ramp, a trigger gate, a few parked
/// cars and the player's car (named "Player", drivable at once) with its follow camera and the
/// on-screen driving controls. For trying the car, for tests and for scenario runs.
void buildSandboxScene(Scene& scene);

}  // namespace tv
