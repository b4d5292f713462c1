/*
 * Each frame compares the menu's car number with the one last drawn and redraws the card on a
 * difference. A redraw writes the texts, scans the whole lineup for the range of each measure,
 * then scales the shown car's three values into those ranges.
 */
#include "frontend/GarageCarInfo.hpp"

#include <algorithm>

#include "content/garage_lineup.hpp"
#include "frontend/ui_switches.hpp"
#include "platform/vehicle/car_template.hpp"

namespace tv {
namespace {

// How a car compares on one measure: the lineup's weakest shows a short bar, its best a full one.
float bar(float value, float lowest, float highest) {
    // With no spread in the lineup the division below would be by zero, so the bar is simply full.
    if (highest <= lowest)
        return 1;
    // With values from 40 to 60, a car at 50 gets 0.25 + 0.75 * 0.5 = 0.625.
    return 0.25f + 0.75f * std::clamp((value - lowest) / (highest - lowest), 0.0f, 1.0f);
}

// Pull per tonne stands for how hard a car accelerates.
float pull(const CarSpec& model) {
    return model.engineTorque / std::max(model.mass, 1.0f);
}

}  // namespace

void GarageCarInfo::update() {
    const MenuManagerScippt* garage = menu.get();
    if (garage && garage->currentVehicle != shown_)
        show(garage->currentVehicle);
}

void GarageCarInfo::show(int car) {
    // Recorded before the range check, so an out-of-range number is not tried again every frame.
    shown_ = car;
    const GarageLineup& lineup = garageLineup(engine());
    if (car < 0 || static_cast<std::size_t>(car) >= lineup.cars.size())
        return;
    const GarageCar& shownCar = lineup.cars[static_cast<std::size_t>(car)];
    frontend::write(title.get(), shownCar.title);
    frontend::write(blurb.get(), shownCar.blurb);
    frontend::write(counter.get(), std::to_string(car + 1) + " / " + std::to_string(lineup.cars.size()));

    float lowest[3] = {1e9f, 1e9f, 1e9f}, highest[3] = {0, 0, 0};
    for (const GarageCar& other : lineup.cars) {
        const float measures[3] = {other.model->maxSpeed, pull(*other.model), other.model->grip};
        for (int i = 0; i < 3; ++i) {
            lowest[i] = std::min(lowest[i], measures[i]);
            highest[i] = std::max(highest[i], measures[i]);
        }
    }
    const float mine[3] = {shownCar.model->maxSpeed, pull(*shownCar.model), shownCar.model->grip};
    for (int i = 0; i < 3; ++i)
        if (Image* fill = bars[static_cast<std::size_t>(i)].get())
            fill->setFillAmount(bar(mine[i], lowest[i], highest[i]));
}

}  // namespace tv
