/*
 * Holds the table of car makes and finds one by name. The table is built on the first call to
 * carModels and then kept for the run of the program, and findCarModel searches that same table,
 * so the references and pointers handed out stay valid. The names also serve as keys in
 * car_look.cpp, which picks a body by name and falls back to the sedan's for one it does not list.
 */
#include "content/car_models.hpp"

namespace tv {
namespace {

// The table fills this by position, so the field order matters: the Hatch's 0.31, 2.55 and 1.5 are
// wheel radius, wheel base and track.
struct Shape {
    glm::vec3 body;   ///< lower body box
    glm::vec3 cabin;  ///< cabin box on top
    float wheelRadius, wheelBase, track;
};

// The four floats after the name go by position, so two swapped in the table still compile; Hatch
// reads as mass 1050, torque 1900, top speed 150, grip 1.15.
CarSpec make(std::string name, float mass, float torque, float topSpeed, float grip, DriveWheels drive,
             const Shape& shape, glm::vec4 paint) {
    CarSpec s;
    s.name = std::move(name);
    s.mass = mass;
    s.engineTorque = torque;
    s.maxSpeed = topSpeed;
    s.grip = grip;
    s.drive = drive;
    s.bodySize = shape.body;
    s.cabinSize = shape.cabin;
    s.wheelRadius = shape.wheelRadius;
    s.wheelBase = shape.wheelBase;
    s.track = shape.track;
    s.paint = paint;
    return s;
}

}  // namespace

const std::vector<CarSpec>& carModels() {
    using D = DriveWheels;
    // From the nimble town car to the supercar: each make differs in weight, pull, top speed, grip
    // and driven wheels, and wears a body of its own.
    static const std::vector<CarSpec> cars = {
        make("Hatch", 1050, 1900, 150, 1.15f, D::Front,
             {{1.75f, 0.7f, 3.9f}, {1.5f, 0.55f, 1.9f}, 0.31f, 2.55f, 1.5f}, {0.95f, 0.75f, 0.15f, 1}),
        make("Sedan", 1350, 2600, 175, 1.2f, D::Rear,
             {{1.8f, 0.72f, 4.6f}, {1.5f, 0.52f, 2.1f}, 0.33f, 2.85f, 1.56f}, {0.15f, 0.35f, 0.8f, 1}),
        make("Van", 1750, 3300, 155, 1.1f, D::Front,
             {{1.95f, 0.9f, 4.9f}, {1.8f, 0.7f, 3.4f}, 0.36f, 3.25f, 1.68f}, {0.92f, 0.92f, 0.9f, 1}),
        make("Pickup", 1900, 3900, 170, 1.15f, D::All,
             {{1.95f, 0.8f, 5.2f}, {1.8f, 0.65f, 1.6f}, 0.4f, 3.4f, 1.68f}, {0.55f, 0.12f, 0.1f, 1}),
        make("Coupe", 1250, 3000, 200, 1.3f, D::Rear,
             {{1.9f, 0.55f, 4.4f}, {1.5f, 0.42f, 1.7f}, 0.34f, 2.75f, 1.62f}, {0.85f, 0.1f, 0.1f, 1}),
        make("Suv", 2000, 4300, 185, 1.2f, D::All,
             {{1.95f, 0.8f, 4.7f}, {1.75f, 0.65f, 2.9f}, 0.38f, 2.95f, 1.66f}, {0.2f, 0.42f, 0.3f, 1}),
        make("Muscle", 1600, 4300, 215, 1.15f, D::Rear,
             {{1.92f, 0.65f, 4.8f}, {1.55f, 0.45f, 1.8f}, 0.35f, 3.0f, 1.62f}, {0.1f, 0.1f, 0.12f, 1}),
        make("Roadster", 1100, 3300, 210, 1.4f, D::Rear,
             {{1.78f, 0.6f, 4.0f}, {1.5f, 0.3f, 1.2f}, 0.32f, 2.55f, 1.52f}, {0.1f, 0.55f, 0.85f, 1}),
        make("Super", 1400, 4700, 250, 1.45f, D::All,
             {{2.0f, 0.55f, 4.5f}, {1.5f, 0.4f, 1.8f}, 0.35f, 2.85f, 1.7f}, {0.2f, 0.8f, 0.3f, 1}),
        make("Truck", 3200, 6500, 140, 1.05f, D::Rear,
             {{2.2f, 1.4f, 6.0f}, {2.1f, 0.9f, 1.8f}, 0.48f, 3.8f, 1.8f}, {0.9f, 0.9f, 0.9f, 1}),
    };
    return cars;
}

// Matches exactly, case included: "Hatch" is found, "hatch" gives nullptr.
const CarSpec* findCarModel(std::string_view name) {
    for (const CarSpec& model : carModels())
        if (model.name == name)
            return &model;
    return nullptr;
}

}  // namespace tv
