#pragma once
#include <string_view>
#include <vector>

#include "platform/vehicle/car_template.hpp"

namespace tv {

/// The game's car makes, from the small town car to the supercar and the lorry; distinct in mass,
/// torque, top speed and grip.
const std::vector<CarSpec>& carModels();
/// The make called `name`, or nullptr.
const CarSpec* findCarModel(std::string_view name);

}  // namespace tv
