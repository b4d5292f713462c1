#pragma once
// Small scenes for the traffic tests: a ground slab, path groups of points, bare traffic cars
// (a box around the car's origin on the traffic layer) and plain boxes for obstacles and zones.
#include <array>
#include <initializer_list>
#include <string>

#include "content/car_models.hpp"
#include "content/game_layers.hpp"
#include "platform/audio/silent_audio_backend.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/vehicle/car_template.hpp"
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
    /// A flat slab 400 wide whose top is at height `top`.
    GameObject& ground(float top = -1) {
        GameObject& g = box("Ground", {0, top - 0.5f, 0}, {400, 1, 400});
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
    /// A wheel-driven chassis of `make` carrying driver `Driver` with its four wheels, a sound
    /// source and the scene's usual tuning (top speed 20 in the drivers' measure).
    template <class Driver>
    Driver& computerCar(const std::string& name, const glm::vec3& at, float heading, GameObject* group,
                        const char* make = "Sedan") {
        GameObject* car =
            scene().instantiate(carChassisPrefab(*findCarModel(make)), at, eulerToQuat({0, heading, 0}));
        car->setName(name);
        car->addComponent<AudioSource>().playOnAwake = false;
        auto& driver = car->addComponent<Driver>();
        driver.PathGroup = group;
        driver.wheelFL = car->findChild("WheelFL")->getComponent<WheelCollider>();
        driver.wheelFR = car->findChild("WheelFR")->getComponent<WheelCollider>();
        driver.wheelRL = car->findChild("WheelRL")->getComponent<WheelCollider>();
        driver.wheelRR = car->findChild("WheelRR")->getComponent<WheelCollider>();
        driver.distFrompath = 6;
        driver.topSpeed = 20;
        driver.decellerationSpeed = 4000;
        driver.decellerationSpeed2 = 600;
        driver.HornSound = "horn";
        return driver;
    }
    /// Brake torques of the four wheels, front left first.
    template <class Driver>
    static std::array<float, 4> brakes(const Driver& d) {
        return {d.wheelFL->brakeTorque, d.wheelFR->brakeTorque, d.wheelRL->brakeTorque,
                d.wheelRR->brakeTorque};
    }
    /// How many times the horn clip has been started on a voice.
    int hornsPlayed() {
        int n = 0;
        for (const RecordedVoiceEvent& e :
             dynamic_cast<SilentAudioBackend&>(platform().audio.backend()).events())
            n += e.kind == VoiceEventKind::Started && e.clipName == "horn";
        return n;
    }
    /// Frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kFrame);
    }
    float now() { return static_cast<float>(engine.time().time); }
};

}  // namespace tv::testing
