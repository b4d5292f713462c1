#pragma once
#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "platform/vehicle/car_template.hpp"

namespace tv {

/// One car of the circuit race's garage: its make and what the garage calls it.
struct CircuitCar {
    CarSpec model;
    std::string title;  ///< the name shown in the garage
    std::string blurb;  ///< one line about how it drives
};

/// The garage's six cars in car-number order: car 0 free, cars 1 to 5 opened by winning levels
/// 5, 10, 14, 18 and 21, each faster than the one before.
const std::vector<CircuitCar>& circuitGarage();
/// The ten opponents' cars: opponent i races entry i.
const std::vector<CarSpec>& circuitOpponents();

/// The player's car in a race: named and tagged "Player", on the race's player layer, with its
/// rank label, lap counter and the player's trigger rules; driven by the player.
Prefab circuitPlayerCar(const CarSpec& model);
/// An opponent: the same car on the opponents' layer, driven along its route by the computer
/// driver, with its rank label, lap counter and destination rule.
Prefab circuitOpponentCar(const CarSpec& model);
/// The race's traffic: wheel-driven computer cars on the traffic layer, in the traffic's paints.
std::vector<Prefab> circuitTrafficCars();
/// A garage car on its stand: body and wheels only, nothing that drives or collides.
Prefab circuitShowroomCar(const CarSpec& model);

}  // namespace tv
