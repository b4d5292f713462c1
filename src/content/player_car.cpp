/*
 * Looks up the player's car by name first; a named object without a VehicleController does not
 * count, and the search falls back.
 */
#include "content/player_car.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/object_names.hpp"

namespace tv {

VehicleController* playerCarOf(Scene& scene) {
    if (GameObject* player = scene.find(names::Player))
        if (auto* car = player->getComponent<VehicleController>())
            return car;
    return firstPlayerDrivenCar(scene);
}

}  // namespace tv
