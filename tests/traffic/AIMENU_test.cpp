/*
 * Drives cars along a path group and checks how they ease to speed, brake for traffic ahead and
 * pass a lane zone. The fixture builds a tagged box car with an optional body; a test then sets
 * its speed, advances frames and reads back position, brake flag and sensor lines. Path and tag
 * are assigned before the first frame runs.
 */
#include "traffic/AIMENU.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

class AIMENUTest : public TrafficTest {
  protected:
    AIMENU& menuCar(const glm::vec3& at, GameObject* group, bool withBody = false) {
        GameObject& car = box("MenuCar", at, {1.8f, 1.4f, 4.0f}, tags::Traffic);
        if (withBody)
            car.addComponent<Rigidbody>(1000.0f).setUseGravity(false);
        auto& driver = car.addComponent<AIMENU>();
        driver.PathGroup = group;
        driver.AITrafficTag = tags::Traffic;
        return driver;
    }
};

TEST_F(AIMENUTest, StandsStillUntilTheSceneGivesItASpeed) {
    GameObject& group = pathGroup("Lane", {{0, 0, 200}});
    AIMENU& car = menuCar({0, 0, 0}, &group);
    step(2.0f);
    EXPECT_EQ(car.transform().position(), glm::vec3(0));
    car.carSpeedd = 6;
    frames(1);
    EXPECT_NEAR(car.currentSpeed, 6 * 0.4f * kFrame, 1e-5f);  // the same easing as the level's traffic
    step(2.0f);
    EXPECT_GT(car.transform().position().z, 0.5f);
    car.callOperation("Off");
    EXPECT_EQ(car.carSpeedd, 0.0f);
}

TEST_F(AIMENUTest, SensesEveryFrameBeforeItsDriveStep) {
    GameObject& group = pathGroup("Lane", {{0, 0, 200}});
    AIMENU& car = menuCar({0, 0, 0}, &group);
    // Starting at cruising speed leaves no easing to wait for, so the later drop to 0 can come
    // from braking alone.
    car.carSpeedd = car.currentSpeed = 6;
    frames(1);
    GameObject& ahead = box("Ahead", {0, 0, 5}, {2, 2, 1}, tags::Traffic);
    frames(1);  // seen and stopped in the same frame, with no wait for a schedule
    EXPECT_TRUE(car.ApplyBrakes);
    EXPECT_EQ(car.currentSpeed, 0.0f);
    std::array<DebugLine, 4> lines;
    ASSERT_EQ(car.sensorLines(lines), 4);
    EXPECT_EQ(lines[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_NEAR(glm::length(lines[1].to - lines[1].from), 6.0f, 1e-4f);
    EXPECT_EQ(lines[3].color, glm::vec4(1, 0, 0, 1));
    // The box is 1 deep and centred at z 5, so its near face lies at 5 - 0.5 = 4.5.
    EXPECT_NEAR(lines[3].to.z, 4.5f, 1e-3f);  // to the hit on the near face

    ahead.transform().setPosition({0, 0, 100});
    frames(1);
    EXPECT_FALSE(car.ApplyBrakes);
    EXPECT_EQ(car.sensorLines(lines), 3);
}

TEST_F(AIMENUTest, KeepsItsRigidBodyAndIgnoresLaneZones) {
    GameObject& group = pathGroup("Lane", {{0, 0, 200}});
    AIMENU& car = menuCar({0, 0, 0}, &group, true);
    car.carSpeedd = car.currentSpeed = 20;
    box("Zone", {0, 0, 30}, {6, 4, 1}, tags::limit, true);
    // Four seconds at 20 covers up to 80 units, enough to clear the zone at 30, and outlasts the
    // three seconds after which TrafficController drops its body.
    step(4.0f);
    EXPECT_GT(car.transform().position().z, 35.0f);
    EXPECT_NE(car.getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(car.gameObject().tag(), tags::Traffic);
}

}  // namespace
}  // namespace tv::testing
