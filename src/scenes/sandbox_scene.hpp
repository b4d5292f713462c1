#pragma once
#include <functional>
#include <string_view>

namespace tv {

class GameObject;
class Scene;

/// The driving sandbox: flat ground, a long straight road, a ramp, a trigger gate, a few parked
/// cars and the player's car (named "Player", drivable at once) with its follow camera and the
/// on-screen driving controls. For trying the car, for tests and for scenario runs.
void buildSandboxScene(Scene& scene);

/// Lets the renderer give the sandbox's scenery a look; called once per part with its name
/// ("Ground", "Road", "Ramp", "Gate") after the part's physics are in place. Cars are dressed
/// through setCarLookBuilder.
void setSandboxLookBuilder(std::function<void(GameObject& part, std::string_view name)> builder);

}  // namespace tv
