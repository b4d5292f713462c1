#include <cmath>

#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficAIWheelScript.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

using TrafficAIWheelScriptTest = TrafficTest;

/// The angle between two rotations, degrees (0 when they are the same turn).
float degreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2 *
                        std::acos(std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

TEST_F(TrafficAIWheelScriptTest, SixtyRpmTurnsTheWheelThreeHundredSixtyDegreesASecond) {
    struct Case {
        float seconds;
        float steer;
    };
    // Past 90 degrees the Euler angles of the spin flip over; the wheel must not notice.
    const Case cases[] = {{0.2f, 0}, {0.4f, 0}, {0.75f, 0}, {1.0f, 0}, {0.4f, 15}, {0.65f, -25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s at steer " << c.steer);
        GameObject& wheel = scene().createObject("Wheel");
        const int n = static_cast<int>(std::lround(c.seconds * 60));
        for (int i = 0; i < n; ++i)
            TrafficAIWheelScript::turn(wheel.transform(), 60, c.steer, kFrame);
        const glm::quat expected =
            glm::angleAxis(glm::radians(c.steer), glm::vec3(0, 1, 0)) *
            glm::angleAxis(glm::radians(360 * static_cast<float>(n) / 60), glm::vec3(1, 0, 0));
        EXPECT_LT(degreesBetween(wheel.transform().localRotation(), expected), 0.05f);
    }
}

TEST_F(TrafficAIWheelScriptTest, AWheelMountedTurnedOverTakesTheSteerAngleLessHalfATurn) {
    GameObject& wheel = scene().createObject("LeftWheel");
    wheel.transform().setLocalEulerAngles({0, 0, 180});
    TrafficAIWheelScript::turn(wheel.transform(), 30, 20, kFrame);
    const glm::vec3 angles = wheel.transform().localEulerAngles();
    EXPECT_NEAR(angles.y, wrapDegrees(20 - 180), 0.01f);
    EXPECT_NEAR(angles.z, 180, 0.01f);
}

TEST_F(TrafficAIWheelScriptTest, FollowsItsWheelCollidersRateAndSteering) {
    ground(0);
    GameObject& group = pathGroup("Road", {{-60, 0, 60}});  // ahead and to the left: steers left
    auto& car = computerCar<AICarStraightScript>("Rival", {0, 0.4f, 0}, 0, &group);
    GameObject& drawn = scene().createObject("WheelFLMesh", &car.gameObject());
    auto& wheel = drawn.addComponent<TrafficAIWheelScript>();
    wheel.mywheelCollider = car.wheelFL;
    step(1.0f);
    const glm::vec3 up(0, 1, 0);
    for (int i = 0; i < 30; ++i) {
        const glm::quat before = drawn.transform().localRotation();
        const float steerBefore = car.wheelFL->steerAngle;
        frames(1);
        const float steer = car.wheelFL->steerAngle;
        // Steering undone, what is left of each pose is the spin about x; it grew by the rate.
        const glm::quat spinBefore = glm::angleAxis(glm::radians(-steerBefore), up) * before;
        const glm::quat spinAfter =
            glm::angleAxis(glm::radians(-steer), up) * drawn.transform().localRotation();
        const float spin = kFrame * car.wheelFL->rpm() / 60 * 360;
        ASSERT_LT(
            degreesBetween(spinAfter, spinBefore * glm::angleAxis(glm::radians(spin), glm::vec3(1, 0, 0))),
            0.05f)
            << "frame " << i;
        ASSERT_LT(std::fabs(glm::axis(spinAfter * glm::inverse(spinBefore)).y), 1e-3f) << "frame " << i;
    }
    EXPECT_LT(car.wheelFL->steerAngle, -5.0f);
    EXPECT_GT(car.wheelFL->rpm(), 10.0f);
}

TEST_F(TrafficAIWheelScriptTest, TheDrawnPoseIsTheProductOfTheSteerAndSpinTurnsToTheLastBit) {
    // The pose is written out from the two turns' half angles; it must be what multiplying the
    // turns gives, over steer angles either way and spins all round (and just short of a turn).
    const float steers[] = {0, 0.5f, -0.5f, 7.25f, -19.9f, 20, 35, -45, 90, 180};
    const float spins[] = {0, 1e-3f, 0.7f, 45, 89.99f, 90, 135.5f, 180, 181, 270, 300.25f, 359.999f};
    for (const float steer : steers)
        for (const float spin : spins) {
            SCOPED_TRACE(::testing::Message() << "steer " << steer << ", spin " << spin);
            const glm::quat turned = glm::angleAxis(glm::radians(steer), glm::vec3(0, 1, 0)) *
                                     glm::angleAxis(glm::radians(spin), glm::vec3(1, 0, 0));
            const glm::quat drawn = TrafficAIWheelScript::steerOverSpin(steer, spin);
            EXPECT_EQ(drawn.w, turned.w);
            EXPECT_EQ(drawn.x, turned.x);
            EXPECT_EQ(drawn.y, turned.y);
            EXPECT_EQ(drawn.z, turned.z);
        }
}

// Frame after frame the script keeps only the spin and the steer angle. The pose must stay what
// the turn works out to exactly (steer about y over the spin so far about x; a wheel mounted turned
// over starts half a turn round), for either mount and after something else turned the wheel.
TEST_F(TrafficAIWheelScriptTest, FrameByFramePoseIsSteerOverTheSpinSoFarForEitherMount) {
    ground(0);
    GameObject& group = pathGroup("Road", {{-60, 0, 60}});
    auto& car = computerCar<AICarStraightScript>("Rival", {0, 0.4f, 0}, 0, &group);
    for (const float mount : {0.0f, 180.0f}) {
        SCOPED_TRACE(::testing::Message() << "mounted at z " << mount);
        GameObject& drawn = scene().createObject("WheelTurn", &car.gameObject());
        drawn.transform().setLocalEulerAngles({0, 0, mount});
        auto& shown = drawn.addComponent<TrafficAIWheelScript>();
        shown.mywheelCollider = car.wheelFL;
        double spin = mount;
        for (int i = 0; i < 240; ++i) {
            if (i == 120) {  // knocked askew from outside: the script must not keep its old pose
                drawn.transform().setLocalEulerAngles({30, 10, mount});
                spin = mount == 0 ? 30 : 150;  // (30, 10, 180) is steer 10 over a spin of 150
            }
            frames(1);
            const float rpm = car.wheelFL->rpm(), steer = car.wheelFL->steerAngle;
            spin += kFrame * rpm / 60 * 360;
            const glm::quat exact =
                glm::angleAxis(glm::radians(steer), glm::vec3(0, 1, 0)) *
                glm::angleAxis(glm::radians(static_cast<float>(std::fmod(spin, 360.0))), glm::vec3(1, 0, 0));
            ASSERT_LT(degreesBetween(drawn.transform().localRotation(), exact), 0.05f) << "frame " << i;
        }
        EXPECT_GT(car.wheelFL->rpm(), 10.0f);
        drawn.destroy();
    }
}

}  // namespace
}  // namespace tv::testing
