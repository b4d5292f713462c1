#include "traffic/newScriptMovment.hpp"
#include "platform/physics/collision.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

class newScriptMovmentTest : public TrafficTest {
  protected:
    newScriptMovmentTest()
        : car(scene().createObject("Car")),
          chasis(scene().createObject("Chasis", &car)),
          blink(car.addComponent<newScriptMovment>()) {
        blink.chasis = &chasis;
    }
    /// A knock by `other`, as the physics world reports it.
    void knock(GameObject& other) {
        Collision hit;
        hit.gameObject = &other;
        blink.onCollisionEnter(hit);
    }
    /// Whether the body shows at each of `times`, seconds from now.
    std::vector<bool> shownAt(std::initializer_list<float> times) {
        std::vector<bool> shown;
        const float start = now();
        for (float t : times) {
            step(start + t - now());
            shown.push_back(chasis.activeSelf());
        }
        return shown;
    }
    GameObject& car;
    GameObject& chasis;
    newScriptMovment& blink;
};

TEST_F(newScriptMovmentTest, AKnockByTrafficBlinksTheBodyThreeTimesAndEndsShown) {
    for (const char* tag : {tags::Traffic, tags::left}) {
        SCOPED_TRACE(tag);
        GameObject& other = box("Other", {0, 0, 0}, {1, 1, 1}, tag);
        knock(other);
        EXPECT_EQ(shownAt({0.1f, 0.3f, 0.45f, 0.6f, 0.8f, 1.0f, 1.2f, 3.0f}),
                  (std::vector<bool>{true, false, true, false, true, false, true, true}));
    }
}

TEST_F(newScriptMovmentTest, KnocksByAnythingElseDoNothing) {
    knock(box("Wall", {0, 0, 0}, {1, 1, 1}, "Untagged"));
    knock(box("Player", {0, 0, 0}, {1, 1, 1}, tags::Player));
    EXPECT_EQ(shownAt({0.3f, 0.6f, 1.0f}), (std::vector<bool>{true, true, true}));
}

TEST_F(newScriptMovmentTest, SeriesFromKnocksCloseTogetherInterleave) {
    GameObject& other = box("Other", {0, 0, 0}, {1, 1, 1}, tags::Traffic);
    knock(other);
    step(0.3f);
    knock(other);  // its own series: off at 0.5, on at 0.7, off at 0.8, on at 1.0, off at 1.2, on at 1.4
    // Sampled at 0.35, 0.45, 0.6, 0.75, 0.85, 0.95, 1.05, 1.15, 1.3 and 1.5 s after the first knock.
    EXPECT_EQ(shownAt({0.05f, 0.15f, 0.3f, 0.45f, 0.55f, 0.65f, 0.75f, 0.85f, 1.0f, 1.2f}),
              (std::vector<bool>{false, true, false, true, false, false, true, true, false, true}));
}

TEST_F(newScriptMovmentTest, ARealCollisionWithATrafficCarStartsTheBlink) {
    box("TrafficCar", {0, 0, 0}, {4, 1, 4}, tags::Traffic);
    car.transform().setPosition({0, 1.0f, 0});
    car.addComponent<BoxCollider>(glm::vec3(1.8f, 1, 4));
    car.addComponent<Rigidbody>(1000.0f);
    step(0.4f);  // drops onto the traffic car's roof
    EXPECT_FALSE(chasis.activeSelf());
    step(1.5f);
    EXPECT_TRUE(chasis.activeSelf());
}

}  // namespace
}  // namespace tv::testing
