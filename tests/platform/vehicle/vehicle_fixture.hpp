/*
 * Sets up an engine with input, physics and driving input but no renderer, and gives vehicle tests
 * the helpers to lay a road, spawn cars and move time forward. A test typically calls player() or
 * onFreshRoad(), sets input(), then steps with seconds() or runFrame(). player() adds a road to
 * the current scene on each call, so a test that calls it repeatedly loads a new scene first.
 */
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "content/car_models.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/driving_input.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/drawing_device.hpp"

namespace tv::testing {

/// A flat road 6 km long along +z, and the player's car on it; frames of 1/50 s.
class VehicleTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    VehicleTest() {
        // DrivingInput is handed the Input pointer, so Input has to be added first.
        devices = &engine.addSubsystem(std::make_unique<Input>());
        engine.addSubsystem(std::make_unique<PhysicsWorld>());
        driving = &engine.addSubsystem(std::make_unique<DrivingInput>(devices));
        engine.loadSceneNow("Road", [](Scene&) {});
    }

    GameObject& road() {
        GameObject& g = engine.scene().createObject("Road");
        // The box is 1 thick and centred at y = -0.5, so its top lies at y = 0; along z it runs
        // from -100 to 5900.
        g.transform().setPosition({0, -0.5f, 2900});
        g.addComponent<BoxCollider>(glm::vec3(400, 1, 6000));
        return g;
    }
    VehicleController& spawn(const CarSpec& model, const glm::vec3& at = {0, 0.6f, 0}, float heading = 0,
                             const std::string& name = "Player") {
        GameObject* car = engine.scene().instantiate(carPrefab(model), at, eulerToQuat({0, heading, 0}));
        car->setName(name);
        return *car->getComponent<VehicleController>();
    }
    VehicleController& player(const char* make = "Sedan") {
        road();
        VehicleController& car = spawn(*findCarModel(make));
        seconds(1.0f);  // settle on the springs
        return car;
    }
    /// A new scene with only the road, of `surface`, and a settled car of `model` on it.
    VehicleController& onFreshRoad(const CarSpec& model, const Surface& surface = Surface::road()) {
        engine.loadSceneNow("Road", [](Scene&) {});
        road().getComponent<BoxCollider>()->setSurface(surface);
        VehicleController& car = spawn(model);
        seconds(1.0f);
        return car;
    }
    void seconds(float s) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just below 5 for
        // 0.1 s still gives 5.
        const int n = static_cast<int>(s / kStep + 0.5f);
        for (int i = 0; i < n; ++i)
            engine.runFrame(kStep);
    }
    DrivingInput& input() { return *driving; }

    // The engine owns the subsystems; the two pointers below only refer to them.
    Engine engine;
    Input* devices = nullptr;
    DrivingInput* driving = nullptr;
};

}  // namespace tv::testing
