#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/scene.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {

/// The make of a car: what its template builds. The game lists its own makes.
struct CarSpec {
    std::string name;
    float mass = 1200;          ///< kilograms
    float engineTorque = 2400;  ///< newton-metres at the driven wheels in first gear
    float maxSpeed = 180;       ///< km/h
    float grip = 1.2f;          ///< tyre grip, multiple of the wheel's load (1 ≈ dry road)
    DriveWheels drive = DriveWheels::Rear;
    glm::vec3 bodySize{1.8f, 0.75f, 4.2f};   ///< lower body box, scene units
    glm::vec3 cabinSize{1.5f, 0.55f, 2.0f};  ///< cabin box on top of it
    float wheelRadius = 0.34f;               ///< scene units
    float wheelBase = 2.6f;                  ///< front to rear axle, scene units
    float track = 1.56f;                     ///< left to right wheel centres, scene units
    glm::vec4 paint{0.8f, 0.1f, 0.1f, 1};    ///< body colour for the renderer, RGBA 0..1
};

/// The rolling chassis of the car: a rigid body with a low centre of mass, a body and cabin
/// collider and four wheel colliders ("WheelFL", "WheelFR", "WheelRL", "WheelRR"), with nothing
/// that drives it; for cars whose own driver sets the wheels' torques and steering.
Prefab carChassisPrefab(const CarSpec& model);

/// A template of the car: a rigid body with a low centre of mass, a body and cabin collider,
/// four wheel colliders ("WheelFL", "WheelFR", "WheelRL", "WheelRR"), cockpit and wheel-view
/// camera mounts and a VehicleController tuned from the model.
Prefab carPrefab(const CarSpec& model);

}  // namespace tv
