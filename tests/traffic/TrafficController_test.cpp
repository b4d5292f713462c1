#include <cmath>

#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

using TrafficControllerTest = TrafficTest;

TEST_F(TrafficControllerTest, FollowsItsPathPointByPointAndReappearsAtTheRestartingPointWithItsHeight) {
    GameObject& group = pathGroup("Lane", {{0, 0, 10}, {0, 3, 20}, {0, 0, 30}});
    TrafficController& car = trafficCar("Car", {0, 0, 25}, 0, &group);
    car.currentPathObject = 2;
    car.RestartingPoint = 1;

    frames(1);  // within 5 of the last point: back to point 1 at once, its height included

    EXPECT_EQ(car.transform().position(), glm::vec3(0, 3, 20));
    EXPECT_EQ(car.currentPathObject, 1);
    frames(1);  // standing on point 1: on towards point 2
    EXPECT_EQ(car.currentPathObject, 2);
    step(2.0f);
    EXPECT_GT(car.transform().position().z, 20.5f);
    EXPECT_FLOAT_EQ(car.transform().position().y, 3.0f);  // it keeps its own height on the way
}

TEST_F(TrafficControllerTest, BuildsItsPathFromTheActiveDescendantsOfTheGroupInHierarchyOrder) {
    GameObject& group = pathGroup("Lane", {{0, 0, 10}, {0, 0, 20}});
    GameObject& nested = scene().createObject("Nested", group.children()[0]);
    GameObject& hidden = scene().createObject("Hidden", &group);
    hidden.setActive(false);
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);

    frames(1);

    ASSERT_EQ(car.path.size(), 3u);
    EXPECT_EQ(car.path[0].get(), group.children()[0]);
    EXPECT_EQ(car.path[1].get(), &nested);
    EXPECT_EQ(car.path[2].get(), group.children()[1]);
}

TEST_F(TrafficControllerTest, EasesToItsCruisingSpeedAndNeverOvershootsAPoint) {
    GameObject& group = pathGroup("Lane", {{0, 0, 100}});
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);

    frames(1);
    // From rest: 6 × (Δt × 6 / 15) = 0.04 units per second after the first frame.
    EXPECT_NEAR(car.currentSpeed, 6 * 0.4f * kFrame, 1e-5f);
    step(20.0f);
    EXPECT_NEAR(car.currentSpeed, 6.0f, 0.01f);

    // A fast car close to a point it must pass within 0.1 stops on it, not beyond it.
    GameObject& near = pathGroup("Near", {{0, 0, 1}, {0, 0, 200}});
    TrafficController& fast = trafficCar("Fast", {20, 0, 0}, 0, &near);
    fast.transform().setPosition({0, 0, 0.5f});
    fast.DistanceFromWaypoint = 0.1f;
    fast.currentSpeed = fast.carSpeeddddd = 600;
    frames(1);
    EXPECT_NEAR(fast.transform().position().z, 1.0f, 1e-4f);
}

TEST_F(TrafficControllerTest, TurnsTowardsThePointByHeadingOnlyWithFactorDeltaTimesDamping) {
    GameObject& group = pathGroup("Lane", {{50, 30, 0}});  // to the right and well above
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);
    car.damping = 3;

    frames(1);

    const glm::quat expected = slerpClamped(glm::quat(1, 0, 0, 0), eulerToQuat({0, 90, 0}), kFrame * 3);
    EXPECT_NEAR(car.transform().heading(), quatToEuler(expected).y, 0.01f);
    const glm::vec3 forward = car.transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);  // no pitch towards the high point
    step(5.0f);
    EXPECT_NEAR(car.transform().heading(), 90.0f, 1.0f);
}

TEST_F(TrafficControllerTest, BrakesAtOnceForATrafficCarAheadAndClimbsBackAfterTheRelease) {
    ground();
    GameObject& group = pathGroup("Lane", {{0, 0, 500}});
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);
    car.currentSpeed = 6;
    GameObject& ahead = box("Ahead", {0, 0, 9}, {1.8f, 1.4f, 4.0f}, tags::Traffic);  // 4 units clear

    step(0.45f);
    EXPECT_FALSE(car.ApplyBrakes);  // the first pass comes 0.5 s after the start
    step(0.1f);
    EXPECT_TRUE(car.ApplyBrakes);
    EXPECT_EQ(car.currentSpeed, 0.0f);  // in one frame
    const float stoppedAt = car.transform().position().z;

    ahead.transform().setPosition({0, 0, 300});
    step(0.32f);  // the next pass sees nothing
    EXPECT_FALSE(car.ApplyBrakes);
    frames(1);
    const float v = car.currentSpeed;
    frames(1);
    EXPECT_NEAR(car.currentSpeed, v + (6 - v) * 0.4f * kFrame, 1e-5f);
    EXPECT_GT(car.transform().position().z, stoppedAt);
}

TEST_F(TrafficControllerTest, SensesHalfASecondAfterStartThenEveryThreeTenths) {
    GameObject& group = pathGroup("Lane", {{0, 0, 500}});
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);
    car.carSpeeddddd = 0;
    GameObject& ahead = box("Ahead", {0, 0, 5}, {2, 2, 1}, tags::Traffic);

    step(0.49f);
    EXPECT_FALSE(car.ApplyBrakes);
    step(0.03f);
    EXPECT_TRUE(car.ApplyBrakes);  // pass at 0.5
    ahead.transform().setPosition({0, 0, 100});
    step(0.26f);
    EXPECT_TRUE(car.ApplyBrakes);  // nothing until 0.8
    step(0.03f);
    EXPECT_FALSE(car.ApplyBrakes);
}

TEST_F(TrafficControllerTest, OnlyAHitOnTheObstacleTagBrakesAndOnlyAClearPassReleases) {
    GameObject& group = pathGroup("Lane", {{0, 0, 500}});
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);
    car.carSpeeddddd = 0;
    GameObject& wall = box("Wall", {0, 0, 4}, {6, 3, 0.5f});
    step(0.6f);
    EXPECT_FALSE(car.ApplyBrakes);  // a wall ahead does not brake

    GameObject& ahead = box("Ahead", {0, 0, 3}, {2, 2, 1}, tags::Traffic);
    step(0.3f);
    ASSERT_TRUE(car.ApplyBrakes);
    ahead.transform().setPosition({0, 0, 100});
    step(0.9f);  // three passes that see only the wall
    EXPECT_TRUE(car.ApplyBrakes);
    wall.transform().setPosition({0, 0, 100});
    step(0.3f);
    EXPECT_FALSE(car.ApplyBrakes);
}

TEST_F(TrafficControllerTest, SideRaysTakeTheirOffsetOnTheSceneXAxisWhateverTheHeading) {
    struct Case {
        const char* what;
        float heading;
        glm::vec3 obstacle;
        bool brakes;
    };
    // A thin post 0.75 to the side, 5 ahead: the forward ray passes it, a side ray reaches it only
    // when the car drives along z; along x all three rays point the same way.
    const Case cases[] = {
        {"along +z, post to the right", 0, {0.75f, 0, 5}, true},
        {"along +z, post to the left", 0, {-0.75f, 0, 5}, true},
        {"along +x, post to the side", 90, {5, 0, 0.75f}, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& group = pathGroup("Lane", {{x, 0, 500}});
        TrafficController& car = trafficCar("Car", {x, 0, 0}, c.heading, &group);
        car.carSpeeddddd = 0;
        car.damping = 0;
        box("Post", glm::vec3(x, 0, 0) + c.obstacle, {0.2f, 2, 0.2f}, tags::Traffic);
        step(0.6f);
        EXPECT_EQ(car.ApplyBrakes, c.brakes);
        x += 40;
    }
}

TEST_F(TrafficControllerTest, WhileCollidingStartMovingTriesAgainEveryThreeSeconds) {
    GameObject& group = pathGroup("Lane", {{0, 0, 500}});
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);
    car.ApplyBrakes = true;
    car.Colliding = true;
    step(1.0f);
    EXPECT_TRUE(car.ApplyBrakes);  // clear passes do not release a colliding car

    box("Wall", {0, 0, 4}, {6, 3, 0.5f});  // from now on no pass is clear
    car.StartMoving();                     // at 1 s: tries again at 4 s, 7 s...
    step(3.1f);
    EXPECT_TRUE(car.ApplyBrakes);
    car.Colliding = false;
    step(2.8f);  // 6.9 s
    EXPECT_TRUE(car.ApplyBrakes);
    step(0.2f);
    EXPECT_FALSE(car.ApplyBrakes);  // the try at 7 s found the way clear of `Colliding`
}

TEST_F(TrafficControllerTest, OffLetsTheCarEaseToAStop) {
    GameObject& group = pathGroup("Lane", {{0, 0, 500}});
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);
    car.currentSpeed = 6;
    car.callOperation("Off");
    frames(1);
    EXPECT_EQ(car.carSpeeddddd, 0.0f);
    EXPECT_NEAR(car.currentSpeed, 6 - 6 * 0.4f * kFrame, 1e-5f);  // eased, not dropped
    step(30.0f);
    EXPECT_LT(car.currentSpeed, 0.01f);
}

TEST_F(TrafficControllerTest, LaneZonesRetagTheCar) {
    struct Case {
        const char* zoneTag;
        const char* carTagBefore;
        const char* carTagAfter;
    };
    const Case cases[] = {
        {tags::limit, tags::Traffic, tags::left},
        {tags::limit1, tags::left, tags::Traffic},
        {"Increase", tags::left, tags::left},
        {"Untagged", tags::Traffic, tags::Traffic},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneTag);
        GameObject& group = pathGroup("Lane", {{x, 0, 500}});
        TrafficController& car = trafficCar("Car", {x, 0, 0}, 0, &group);
        car.gameObject().setTag(c.carTagBefore);
        car.currentSpeed = car.carSpeeddddd = 20;
        box("Zone", {x, 0, 20}, {6, 4, 1}, c.zoneTag, true);
        step(1.5f);
        EXPECT_GT(car.transform().position().z, 22.0f);
        EXPECT_EQ(car.gameObject().tag(), c.carTagAfter);
        x += 40;
    }
}

TEST_F(TrafficControllerTest, DropsItsRigidBodyThreeSecondsAfterItStartsAndDrivesOnWithoutIt) {
    ground();
    GameObject& group = pathGroup("Lane", {{0, -0.3f, 500}});
    TrafficController& car = trafficCar("Car", {0, -0.3f, 0}, 0, &group, true);  // resting on the slab
    step(2.9f);
    EXPECT_NE(car.getComponent<Rigidbody>(), nullptr);
    step(0.2f);
    EXPECT_EQ(car.getComponent<Rigidbody>(), nullptr);
    const float z = car.transform().position().z;
    step(1.0f);
    EXPECT_GT(car.transform().position().z, z + 0.5f);
}

TEST_F(TrafficControllerTest, SpinsItsFourWheelsOnlyWhileItIsNotBraked) {
    GameObject& group = pathGroup("Lane", {{0, 0, 500}});
    TrafficController& car = trafficCar("Car", {0, 0, 0}, 0, &group);
    for (int i = 0; i < 5; ++i)
        car.Wheel.emplace_back(&scene().createObject("Wheel" + std::to_string(i), &car.gameObject()));
    car.currentSpeed = 6;  // at a speed of 1 or more the spin rate becomes the cruising speed
    frames(1);
    // The first frame spins by the rate before easing (0); from then on 6 × 100 degrees a second.
    const glm::quat before = car.Wheel[0]->transform().localRotation();
    frames(1);
    const glm::quat turned = car.Wheel[0]->transform().localRotation() * glm::inverse(before);
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 600 * kFrame, 0.01f);
    EXPECT_NEAR(std::fabs(glm::axis(turned).x), 1.0f, 1e-4f);
    EXPECT_EQ(car.Wheel[4]->transform().localRotation(), glm::quat(1, 0, 0, 0));  // only 0..3 spin

    car.ApplyBrakes = true;
    frames(1);
    const glm::quat braked = car.Wheel[1]->transform().localRotation();
    frames(1);
    EXPECT_EQ(car.Wheel[1]->transform().localRotation(), braked);
}

TEST_F(TrafficControllerTest, StandsStillWithoutAPathOrWithAStartingIndexOutsideIt) {
    TrafficController& lost = trafficCar("Lost", {0, 0, 0}, 0, nullptr);
    GameObject& group = pathGroup("Lane", {{20, 0, 50}});
    TrafficController& outside = trafficCar("Outside", {20, 0, 0}, 0, &group);
    outside.currentPathObject = 4;
    step(1.0f);
    EXPECT_EQ(lost.transform().position(), glm::vec3(0));
    EXPECT_EQ(outside.transform().position(), glm::vec3(20, 0, 0));
}

TEST_F(TrafficControllerTest, DescribesEveryPublicFieldAndOperation) {
    const TypeInfo& type = TrafficController::staticType();
    for (const char* name :
         {"path", "PathGroup", "ApplyBrakes", "currentPathObject", "RestartingPoint", "carSpeeddddd",
          "currentSpeed", "damping", "SensorLength", "LeftAndRightSensorAnglesss", "Wheel", "AITrafficTag",
          "Colliding", "DistanceFromWaypoint"})
        EXPECT_NE(type.field(name), nullptr) << name;
    for (const char* name : {"GetPath", "CheckSensors", "Move", "Remove_rigidbody", "StartMoving", "Off"})
        EXPECT_NE(type.operation(name), nullptr) << name;
    EXPECT_EQ(type.field("WheelRotatingSpeed"), nullptr);  // private
}

}  // namespace
}  // namespace tv::testing
