/*
 * Checks a computer-driven car by setting its fields, running simulated frames or seconds, and
 * reading back its wheels, body, log and horn count. The speed formula is first tested alone with
 * plain numbers, then against the turning wheel of a driving car. The later cases rest on how the
 * driver's steps overwrite each other within a frame: driving releases the brakes, the sensors
 * apply 4000, and the torque limit applies 200 above the top speed. What a wheel holds after a
 * frame therefore tells which step wrote last.
 */
#include <cmath>

#include "traffic/AICarStraightScript.hpp"
#include "traffic/wheel_drive.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

class AICarStraightScriptTest : public TrafficTest {
  protected:
    AICarStraightScriptTest() { ground(0); }
    // The default path is one point far ahead, so a car started at x = 0 drives straight along +z
    // and obstacles can be placed by adding to z.
    AICarStraightScript& rival(const glm::vec3& at = {0, 0.4f, 0}, GameObject* group = nullptr) {
        if (!group)
            group = &pathGroup("Road", {{0, 0, 400}});
        return computerCar<AICarStraightScript>("Rival", at, 0, group);
    }
    static constexpr std::array<float, 4> kReleased{0, 0, 0, 0};
};

TEST(WheelDriveSpeedMeasure, IsRadiusTimesSixTimesRpmTimesSixtyOverTwoThousandHalvesToEven) {
    struct Case {
        float radius, rpm, speed;
    };
    // For radius 0.5 at 50 rpm: 0.5 * 6 * 50 * 60 / 2000 = 4.5, which goes to the even 4. Rounding
    // halves away from zero would give 5 here and 23 for 22.5, while cutting off the fraction
    // would give 13 for 13.5.
    const Case cases[] = {
        {0.5f, 50, 4},      // 4.5
        {0.5f, 150, 14},    // 13.5
        {0.5f, 250, 22},    // 22.5
        {0.34f, 1000, 61},  // 61.2
        {0.34f, 1050, 64},  // 64.26
        {0.5f, -50, -4},    // backing up: -4.5
        {0.5f, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wheeldrive::measuredSpeed(c.radius, c.rpm), c.speed)
            << c.radius << " at " << c.rpm << " rpm";
}

TEST_F(AICarStraightScriptTest, MeasuresItsSpeedFromTheRearLeftWheelInWholeNumbers) {
    AICarStraightScript& car = rival();
    int checked = 0;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        const WheelCollider& wheel = *car.wheelRL;
        // The cast makes the whole product double, so float rounding does not push a value across
        // a half before it is rounded.
        const double v = static_cast<double>(wheel.radius) * 6 * wheel.rpm() * 60 / 2000;
        EXPECT_EQ(car.currentSpeed, static_cast<float>(roundHalfToEven(v))) << "frame " << i;
        checked += car.currentSpeed > 0;
    }
    EXPECT_GT(checked, 100);  // it really drove
}

TEST_F(AICarStraightScriptTest, ExactlyTopSpeedStillDrivesAndOneUnitAboveBrakes) {
    AICarStraightScript& car = rival();
    int atTop = 0, above = 0;
    for (int i = 0; i < 900; ++i) {
        frames(1);
        // Exact comparison works because the measured speed is a whole number. With a top speed of
        // 20, a car at 20 still drives and one at 21 loses its torque and gets the light brake of
        // 200.
        if (car.currentSpeed == car.topSpeed) {
            ++atTop;
            EXPECT_EQ(brakes(car), kReleased);
            EXPECT_EQ(car.maxTorque, 1000.0f);  // drives next frame
        } else if (car.currentSpeed == car.topSpeed + 1) {
            ++above;
            EXPECT_EQ(car.wheelRL->motorTorque, 0.0f);
            EXPECT_EQ(car.maxTorque, 0.0f);
            EXPECT_EQ(brakes(car),
                      (std::array<float, 4>{200, 200, 200, 200}));  // the torque limit's last word
        }
    }
    // The checks in the loop prove nothing unless both speeds were really met.
    EXPECT_GT(atTop, 0);
    EXPECT_GT(above, 0);
    EXPECT_LE(car.currentSpeed, car.topSpeed + 2);  // it holds the top speed
}

TEST_F(AICarStraightScriptTest, SteersTowardsThePointAtItsOwnHeightInItsOwnAxes) {
    struct Case {
        const char* what;
        glm::vec3 point;
        float steer;
    };
    // The angle is 20 degrees times the sideways share of the distance to the point. For (-50, 50)
    // that share is -50 / 70.7, or -0.707, giving about -14.1 degrees.
    const Case cases[] = {
        {"straight ahead", {0, 0.4f, 50}, 0},
        {"straight to the right", {50, 0.4f, 0}, 20},
        {"ahead and to the left", {-50, 0.4f, 50}, -20 * std::sqrt(0.5f)},
        {"ahead and high above", {0, 60, 50}, 0},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& group = pathGroup("Target", {glm::vec3(x, 0, 0) + c.point});
        AICarStraightScript& car = rival({x, 0.4f, 0}, &group);
        car.topSpeed = -1;  // stands: steering only
        frames(1);
        EXPECT_NEAR(car.wheelFL->steerAngle, c.steer, 0.05f);
        EXPECT_NEAR(car.wheelFR->steerAngle, c.steer, 0.05f);
        EXPECT_EQ(car.wheelRL->steerAngle, 0.0f);
        x += 200;
    }
}

TEST_F(AICarStraightScriptTest, AfterTheLastPointSteersBackTowardsTheFirstWithoutBeingMoved) {
    GameObject& group = pathGroup("Loop", {{0, 0, 3}, {0, 0, 4}, {0, 0, 5}});
    AICarStraightScript& car = rival({0, 0.4f, 0}, &group);
    // Even a standing car is above this limit, so it stays braked and a change of position could
    // only come from being moved.
    car.topSpeed = -1;
    car.distFrompath = 100;  // every point is in reach: one step per frame
    // The first frame goes from point 0 to 1 and the second from 1 to 2; the third, below, wraps
    // from 2 to 0. The first point is 3 away, so a jump onto it would far exceed the 0.05 allowed.
    frames(2);
    EXPECT_EQ(car.currentPathobj, 2);
    const glm::vec3 at = car.transform().position();
    frames(1);
    EXPECT_EQ(car.currentPathobj, 0);
    EXPECT_NEAR(glm::length(car.transform().position() - at), 0.0f, 0.05f);
}

TEST_F(AICarStraightScriptTest, BrakesForATrafficCarAheadAndTheNextDriveStepReleasesOnceItIsGone) {
    AICarStraightScript& car = rival();
    step(1.0f);
    GameObject& traffic =
        box("Traffic", car.transform().position() + glm::vec3(0, 0.6f, 7), {1.8f, 1.4f, 2}, tags::Traffic);
    frames(1);
    EXPECT_EQ(brakes(car), (std::array<float, 4>{4000, 4000, 4000, 4000}));
    EXPECT_TRUE(platform().log.contains("hitting"));
    traffic.transform().setPosition({0, 0, -300});
    frames(1);
    EXPECT_EQ(brakes(car), kReleased);
}

TEST_F(AICarStraightScriptTest, EachRayBrakesForItsOwnTags) {
    struct Case {
        const char* what;
        float side;  // 0 centre, +1.28 the right ray, -1.28 the left ray
        const char* tag;
        bool brakes;
        bool logs;
    };
    // The centre ray brakes for traffic and stop markers but logs only traffic; the side rays
    // brake without logging. The wall and the turned traffic car show that a hit alone is not
    // enough: the tag decides.
    const Case cases[] = {
        {"centre, traffic", 0, tags::Traffic, true, true},
        {"centre, stop marker", 0, tags::StopTraffic, true, false},
        {"centre, a wall", 0, "Untagged", false, false},
        {"right, the player", 1.28f, tags::Player, true, false},
        {"right, traffic", 1.28f, tags::Traffic, true, false},
        {"left, stop marker", -1.28f, tags::StopTraffic, true, false},
        {"left, a turned traffic car", -1.28f, tags::left, false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AICarStraightScript& car = rival({x, 0.4f, 0});
        frames(1);
        // The cases share one log, so an earlier "hitting" would otherwise count for this post.
        platform().log.clear();
        // A post too thin for the other two rays, 2 ahead of the sensor origins.
        const glm::vec3 centre = car.transform().position() + car.transform().forward() * 4.19f;
        GameObject& post = box("Post", centre + car.transform().right() * c.side + glm::vec3(0, 0, 2),
                               {0.3f, 3, 0.3f}, c.tag);
        frames(1);
        EXPECT_EQ(car.wheelFL->brakeTorque == 4000, c.brakes);
        EXPECT_EQ(platform().log.contains("hitting"), c.logs);
        car.gameObject().destroy();
        post.destroy();
        x += 60;
    }
}

TEST_F(AICarStraightScriptTest, InASectorASensorBrakeStaysUntilTheCarIsTooFast) {
    AICarStraightScript& car = rival();
    step(1.0f);
    car.inSector = true;
    GameObject& stop =
        box("Stop", car.transform().position() + glm::vec3(0, 0.6f, 7), {3, 2, 1}, tags::StopTraffic);
    frames(1);
    // Without this first braking, the check for a brake that stays on would have nothing to
    // observe.
    ASSERT_EQ(car.wheelRR->brakeTorque, 4000.0f);
    stop.transform().setPosition({0, 0, -300});
    step(0.5f);
    // A car above its top speed would have its brakes rewritten to 200, so this confirms that the
    // limit played no part in what follows.
    EXPECT_LE(car.currentSpeed, car.topSpeed);
    EXPECT_EQ(brakes(car), (std::array<float, 4>{4000, 4000, 4000, 4000}));
    car.inSector = false;
    frames(1);
    EXPECT_EQ(brakes(car), kReleased);
}

TEST_F(AICarStraightScriptTest, HonksAtThePlayerAheadAtMostOnceEveryTenSeconds) {
    AICarStraightScript& car = rival();
    frames(1);
    GameObject& player =
        box("Player", car.transform().position() + glm::vec3(0, 0.6f, 6), {2, 2, 2}, tags::Player);
    for (int i = 0; i < 10; ++i) {
        step(0.5f);
        printf("t=%.1f z=%.2f y=%.2f brake=%.0f horns=%d speed=%.0f\n", now(), car.transform().position().z,
               car.transform().position().y, car.wheelFL->brakeTorque, hornsPlayed(), car.currentSpeed);
    }
    // Ten steps of 0.5 plus 4.9 make 9.9 seconds with the player in view, just short of a second
    // horn; the next 0.2 crosses the ten-second mark.
    step(4.9f);
    EXPECT_EQ(hornsPlayed(), 1);
    EXPECT_EQ(brakes(car), (std::array<float, 4>{4000, 4000, 4000, 4000}));
    step(0.2f);
    EXPECT_EQ(hornsPlayed(), 2);  // still in view 10 s later

    // Twelve seconds outlast the wait that began with the second horn. Its end makes no sound
    // while nobody is ahead, but leaves the horn ready for the next sighting.
    player.transform().setPosition({0, 0, -300});
    step(12.0f);
    EXPECT_EQ(hornsPlayed(), 2);
    player.transform().setPosition(car.transform().position() + glm::vec3(0, 0.6f, 6));
    frames(2);
    EXPECT_EQ(hornsPlayed(), 3);  // armed again: at once
}

TEST_F(AICarStraightScriptTest, OverlappingIncreaseZonesStackTheirBonuses) {
    AICarStraightScript& car = rival();
    car.IncreaseSpeed = 7;
    car.topSpeed = 1000;  // drives throughout, so maxTorque shows the drive torque
    GameObject& a = box("ZoneA", {0, 1, 0}, {10, 4, 10}, tags::Increase, true);
    box("ZoneB", {0, 1, 1}, {10, 4, 10}, tags::Increase, true);
    step(0.2f);
    // Both zones cover the car: 1000 + 7 + 7 = 1014, and the torque gains 1000 from each. Doubling
    // per zone would give 4000 instead of 3000. Leaving one zone takes back just its own share.
    EXPECT_EQ(car.topSpeed, 1014.0f);
    EXPECT_EQ(car.maxTorque, 3000.0f);
    a.transform().setPosition({0, 1, -300});
    step(0.2f);
    EXPECT_EQ(car.topSpeed, 1007.0f);
    EXPECT_EQ(car.maxTorque, 2000.0f);
}

TEST_F(AICarStraightScriptTest, AddsItsStartBonusesOnceAndHidesTheHeadlightFlash) {
    AICarStraightScript& car = rival();
    car.IncreasedTorque = 250;
    car.SpeedIncease = 5;
    GameObject& flash = scene().createObject("Flash", &car.gameObject());
    car.HeadLightFlASH = &flash;
    // Several frames show that the bonuses are not repeated: adding them each frame would give 35
    // and 1750 instead of 25 and 1250.
    frames(3);
    EXPECT_EQ(car.topSpeed, 25.0f);
    EXPECT_EQ(car.maxTorque, 1250.0f);
    EXPECT_FALSE(flash.activeSelf());
}

TEST_F(AICarStraightScriptTest, SetsTheCentreOfMassWhenCreated) {
    const CarSpec& model = *findCarModel("Sedan");
    Prefab withDriver{"Rival", [&model](GameObject& root) {
                          carChassisPrefab(model).build(root);
                          // The value is stored after addComponent has returned, so the driver has
                          // to read it later than that. No frame runs before the check, so it must
                          // already be applied when instantiate returns.
                          root.addComponent<AICarStraightScript>().centerOfmass = {0, -0.3f, 0.4f};
                      }};
    GameObject* car = scene().instantiate(withDriver, {0, 0.4f, 0}, {1, 0, 0, 0});
    EXPECT_EQ(car->getComponent<Rigidbody>()->centerOfMass(), glm::vec3(0, -0.3f, 0.4f));
}

TEST_F(AICarStraightScriptTest, LeavingTheDestinationStopsTheCarForGood) {
    AICarStraightScript& car = rival();
    car.topSpeed = 60;
    box("Destination", {0, 1, 25}, {20, 4, 4}, tags::Destination, true);
    step(8.0f);  // through the finish
    Rigidbody& body = *car.getComponent<Rigidbody>();
    ASSERT_EQ(body.constraints(), static_cast<uint32_t>(kFreezeAll));
    const glm::vec3 at = car.transform().position();
    // The finish box spans z from 23 to 27, so a car frozen on entering it would have stopped
    // short of this.
    EXPECT_GT(at.z, 27.0f);

    body.addForce({0, 0, 5e5f}, ForceMode::Impulse);
    step(2.0f);
    EXPECT_NEAR(glm::length(car.transform().position() - at), 0.0f, 0.01f);
    EXPECT_EQ(brakes(car), (std::array<float, 4>{4000, 4000, 4000, 4000}));
}

TEST_F(AICarStraightScriptTest, ResetCarNewStandsTheCarUpFacingForwardThreeUnitsHigher) {
    AICarStraightScript& car = rival();
    // Both the heading of 120 and the roll of 170 must vanish, since the reset gives the identity
    // rotation and does not keep the heading. No frame runs afterwards, so gravity cannot disturb
    // the rise of 3.
    car.transform().setRotation(eulerToQuat({0, 120, 170}));
    const glm::vec3 at = car.transform().position();
    car.callOperation("ResetCarNew");
    EXPECT_EQ(car.transform().rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(car.transform().position().y, at.y + 3, 1e-4f);
}

}  // namespace
}  // namespace tv::testing
