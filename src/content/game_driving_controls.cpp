/*
 * Builds the engine's driving panel, then tags its steer buttons for the game's lookups; a button
 * the panel lacks is skipped and the panel still returned.
 */
#include "content/game_driving_controls.hpp"

#include "platform/core/game_object.hpp"
#include "platform/vehicle/driving_controls_panel.hpp"
#include "state/tags.hpp"

namespace tv {

GameObject& buildGameDrivingControls(Scene& scene, GameObject& parent) {
    GameObject& panel = buildDrivingControls(scene, parent);
    if (GameObject* left = panel.findChild("SteerLeft"))
        left->setTag(tags::newleft);
    if (GameObject* right = panel.findChild("SteerRight"))
        right->setTag(tags::right);
    return panel;
}

}  // namespace tv
