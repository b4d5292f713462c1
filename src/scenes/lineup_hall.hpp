#pragma once
// A lineup: a garage's cars in a row in a hall of their own, a rig that carries a camera along
// to the car on show (the showroom glides it), and the controls its screen shows over it.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/scene.hpp"

namespace tv {

class Button;
class CarRotate;
class GameObject;
class Scene;

/// What buildLineupHall made.
struct LineupHall {
    CarRotate& row;      ///< on the hall: the cars in order, the rig as its root; no name text yet
    GameObject& rig;     ///< "LineupRig", glided along the row
    GameObject& camera;  ///< "LineupRig/ShowroomCamera", switched off until the lineup opens
};

/// Builds the hall "LineupHall" at `origin` (scene units, far from every other camera's world)
/// with `cars` side-on along +z, 9 m apart from 50 m ahead of the rig.
LineupHall buildLineupHall(Scene& scene, const glm::vec3& origin, const std::vector<Prefab>& cars);

/// The two arrows of a lineup screen.
struct LineupArrows {
    Button& left;   ///< steps to the next car (the row runs to the left on screen)
    Button& right;  ///< steps back
};

/// Puts the lineup's controls on `screen`: the car's number on a plate along the bottom (the
/// showroom's name text), a hint to drag, and the arrows, which step `row`. Each slides in from its
/// edge whenever the screen is shown.
LineupArrows buildLineupControls(Scene& scene, GameObject& screen, CarRotate& row);

}  // namespace tv
