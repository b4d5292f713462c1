/*
 * Adds degreesPerSecond times the frame's time to the stand's yaw, then gives the car that same
 * rotation; without a stand, neither is turned.
 */
#include "scenes/garage_turntable.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace tv {

void GarageTurntable::update() {
    GameObject* place = stand.get();
    if (!place)
        return;
    glm::vec3 angles = place->transform().eulerAngles();
    angles.y += degreesPerSecond * time().deltaTime;
    place->transform().setEulerAngles(angles);
    // Looked up anew each update, so a replaced car follows too.
    if (MenuManagerScippt* garage = menu.get())
        if (GameObject* car = garage->SpawnObject.get())
            car->transform().setRotation(place->transform().rotation());
}

}  // namespace tv
