#include "content/car_models.hpp"

namespace tv {
namespace {

CarSpec make(std::string name, float mass, float torque, float topSpeed, float grip, glm::vec4 paint) {
    CarSpec s;
    s.name = std::move(name);
    s.mass = mass;
    s.engineTorque = torque;
    s.maxSpeed = topSpeed;
    s.grip = grip;
    s.paint = paint;
    return s;
}

}  // namespace

const std::vector<CarSpec>& carModels() {
    static const std::vector<CarSpec> cars = [] {
        std::vector<CarSpec> list;
        list.push_back(make("Hatch", 1050, 1900, 150, 1.15f, {0.95f, 0.75f, 0.15f, 1}));
        list.push_back(make("Sedan", 1350, 2600, 175, 1.2f, {0.15f, 0.35f, 0.8f, 1}));
        list.push_back(make("Coupe", 1250, 3000, 200, 1.3f, {0.85f, 0.1f, 0.1f, 1}));
        list.push_back(make("Muscle", 1600, 4200, 215, 1.2f, {0.1f, 0.1f, 0.12f, 1}));
        CarSpec super = make("Super", 1400, 4600, 250, 1.45f, {0.2f, 0.8f, 0.3f, 1});
        super.bodySize = {1.95f, 0.6f, 4.4f};
        super.cabinSize = {1.5f, 0.45f, 1.8f};
        super.drive = DriveWheels::All;
        list.push_back(super);
        CarSpec truck = make("Truck", 3200, 6500, 140, 1.05f, {0.9f, 0.9f, 0.9f, 1});
        truck.bodySize = {2.2f, 1.4f, 6.0f};
        truck.cabinSize = {2.1f, 0.9f, 1.8f};
        truck.wheelRadius = 0.48f;
        truck.wheelBase = 3.8f;
        truck.track = 1.8f;
        list.push_back(truck);
        return list;
    }();
    return cars;
}

const CarSpec* findCarModel(std::string_view name) {
    for (const CarSpec& model : carModels())
        if (model.name == name)
            return &model;
    return nullptr;
}

}  // namespace tv
