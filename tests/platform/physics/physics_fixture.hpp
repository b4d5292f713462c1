/*
 * Drives a real engine frame by frame so that tests can build a small physics scene, advance it
 * and check what moved or touched. Objects come from the helpers, frames run through steps(), and
 * a ContactLog attached to an object gathers its callbacks in the order they arrive, for the test
 * to compare afterwards.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"

namespace tv::testing {

/// Notes every trigger and collision callback its object receives, as "enter:Other", "exit:Other"
/// and "hit:Other".
class ContactLog : public Behaviour<ContactLog> {
  public:
    static constexpr const char* kTypeName = "ContactLog";
    void onTriggerEnter(Collider& other) override { entries.push_back("enter:" + other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { entries.push_back("exit:" + other.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override {
        entries.push_back("hit:" + c.gameObject->name());
        // Grows on hits only, so its indices do not line up with entries once a trigger is logged,
        // and clearing one list leaves the other as it was.
        collisions.push_back(c);
    }
    std::vector<std::string> entries;
    std::vector<Collision> collisions;
};

/// An engine with an empty scene and its physics world; frames of 1/50 s, so one physics step each.
class PhysicsTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() {
        world = &engine.addSubsystem(std::make_unique<PhysicsWorld>());
        engine.loadSceneNow("Physics", [](Scene&) {});
    }

    Scene& scene() { return engine.scene(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kStep);
    }
    // Adding one half rounds to the nearest step: 3 s gives about 150.5, cut to 150, even if the
    // division lands just under 150.
    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

    GameObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                    bool trigger = false) {
        GameObject& o = scene().createObject(name);
        // Placed before the collider is added, so the collider starts out here instead of being
        // moved here from the origin.
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>(size, glm::vec3(0), trigger);
        return o;
    }
    /// A flat ground slab whose top is at y = 0.
    GameObject& ground(int layer = 0) {
        // Centred at -0.5 with height 1, so its top is -0.5 + 0.5 = 0; it reaches 200 units each
        // way along x and z.
        GameObject& g = box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        g.setLayer(layer);
        return g;
    }
    Rigidbody& body(GameObject& o, float mass = 1) { return o.addComponent<Rigidbody>(mass); }

    Engine engine;
    // Borrowed: the engine takes ownership of the world in the constructor.
    PhysicsWorld* world = nullptr;
};

}  // namespace tv::testing
