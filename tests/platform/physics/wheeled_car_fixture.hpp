#pragma once
#include <string>

#include "physics_fixture.hpp"

#include "platform/physics/wheel_collider.hpp"

namespace tv::testing {

/// The physics fixture with a test car: a 1000 kg box on four wheels.
class WheeledCarTest : public PhysicsTest {
  protected:
    /// The car standing at `at`, its wheel centres at that height (0.35 above their ground when
    /// the springs are let out).
    GameObject& car(const glm::vec3& at = {0, 1.0f, 0}) {
        GameObject& c = scene().createObject("Car");
        c.transform().setPosition(at);
        c.addComponent<BoxCollider>(glm::vec3(1.8f, 0.6f, 4.0f), glm::vec3(0, 0.3f, 0));
        const glm::vec3 corners[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            GameObject& w = scene().createObject("Wheel" + std::to_string(i), &c);
            w.transform().setLocalPosition(corners[i]);
            wheels[i] = &w.addComponent<WheelCollider>(0.35f, 0.2f);
        }
        rb = &c.addComponent<Rigidbody>(1000.0f);
        rb->setCenterOfMass({0, 0, 0});
        return c;
    }
    /// Motor on the rear wheels, brakes on all four, steering on the front ones.
    void all(float motor, float brake, float steer) {
        for (int i = 0; i < 4; ++i) {
            wheels[i]->motorTorque = i >= 2 ? motor : 0;
            wheels[i]->brakeTorque = brake;
            wheels[i]->steerAngle = i < 2 ? steer : 0;
        }
    }

    WheelCollider* wheels[4] = {};  ///< front left, front right, rear left, rear right
    Rigidbody* rb = nullptr;
};

}  // namespace tv::testing
