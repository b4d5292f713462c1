#pragma once
// Small scenes for the traffic tests: a ground slab, path groups of points, bare traffic cars
// (a box around the car's origin on the traffic layer) and plain boxes for obstacles and zones.
#include <initializer_list>
#include <string>

#include "content/game_layers.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "state/tags.hpp"
#include "support/game_fixture.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {

class TrafficTest : public GameTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    TrafficTest() {
        load("TrafficTest", [](Scene&) {});
    }

    /// A solid (or trigger) box; no rigid body.
    GameObject& box(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                    const char* tag = "Untagged", bool trigger = false) {
        GameObject& o = scene().createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>(size, glm::vec3(0), trigger);
        return o;
    }
    GameObject& ground() {
        GameObject& g = box("Ground", {0, -1.5f, 0}, {400, 1, 400});
        g.setLayer(gameLayers::Ground);
        return g;
    }
    /// A group whose children are the points, in order.
    GameObject& pathGroup(const std::string& name, std::initializer_list<glm::vec3> points) {
        GameObject& group = scene().createObject(name);
        int i = 0;
        for (const glm::vec3& p : points) {
            GameObject& point = scene().createObject("P" + std::to_string(i++), &group);
            point.transform().setPosition(p);
        }
        return group;
    }
    /// A traffic car: a box around its origin (so its own rays start inside it), tagged and
    /// layered as traffic, braking for "Traffic", with no rigid body unless asked.
    TrafficController& trafficCar(const std::string& name, const glm::vec3& at, float heading,
                                  GameObject* group, bool withBody = false) {
        GameObject& car = box(name, at, {1.8f, 1.4f, 4.0f}, tags::Traffic);
        car.setLayer(gameLayers::Traffic);
        car.transform().setRotation(eulerToQuat({0, heading, 0}));
        if (withBody)
            car.addComponent<Rigidbody>(1000.0f);
        auto& driver = car.addComponent<TrafficController>();
        driver.PathGroup = group;
        driver.AITrafficTag = tags::Traffic;
        return driver;
    }
    /// Frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kFrame);
    }
    float now() { return static_cast<float>(engine.time().time); }
};

}  // namespace tv::testing
