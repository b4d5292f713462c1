#include "platform/vehicle/player_car_link.hpp"

#include "platform/core/scene.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {

VehicleController* PlayerCarLink::get(Scene& scene) {
    VehicleController* car = car_.get();
    // Handing the car to a computer driver can change which car is the player's.
    const bool sameDriver = !car || car->computerDriven() == foundComputerDriven_;
    if (scene_ == &scene && stamp_ == scene.contentsStamp() && sameDriver)
        return car;
    car = playerCar(scene);
    car_ = car;
    scene_ = &scene;
    stamp_ = scene.contentsStamp();
    foundComputerDriven_ = car && car->computerDriven();
    return car;
}

}  // namespace tv
