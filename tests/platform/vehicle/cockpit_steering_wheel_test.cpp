#include "platform/vehicle/cockpit_steering_wheel.hpp"

#include "platform/render/mesh_renderer.hpp"
#include "vehicle_fixture.hpp"

namespace tv::testing {
namespace {

class CockpitSteeringWheelTest : public DrawingDevice, public VehicleTest {};

TEST_F(CockpitSteeringWheelTest, TheRimIsPosedAsItsEulerAnglesToTheLastBit) {
    // The tilt's turn is worked out once; every pose must still be what the wheel's Euler angles
    // (tilt, 0, turn) give, for tilts back and forward and turns either way up to past full lock.
    const float tilts[] = {0, 12, -8.5f, 30, 90};
    const float turns[] = {0, 0.25f, -0.25f, 45, -90, 119.5f, -120, 180, 250};
    for (const float tilt : tilts) {
        const CockpitSteeringWheel wheel(nullptr, tilt);
        for (const float turn : turns) {
            SCOPED_TRACE(::testing::Message() << "tilt " << tilt << ", turn " << turn);
            const glm::quat expected = eulerToQuat({tilt, 0, turn});
            const glm::quat posed = wheel.poseAt(turn);
            EXPECT_EQ(posed.w, expected.w);
            EXPECT_EQ(posed.x, expected.x);
            EXPECT_EQ(posed.y, expected.y);
            EXPECT_EQ(posed.z, expected.z);
        }
    }
}

TEST_F(CockpitSteeringWheelTest, TurnsWithTheCarsSteeringAndHoldsStillWithIt) {
    VehicleController& car = player();
    GameObject& rim = engine.scene().createObject("Rim", &car.gameObject());
    auto& wheel = rim.addComponent<CockpitSteeringWheel>(&car, 20.0f);
    input().hold(0, 0, 1);
    seconds(1.0f);
    const float turn = -car.steering() * wheel.turnAtFullLock;
    EXPECT_LT(turn, -60.0f) << "steered right, the rim turns clockwise";
    const glm::vec3 angles = rim.transform().localEulerAngles();
    EXPECT_NEAR(angles.x, 20, 1e-3f);
    EXPECT_NEAR(wrapDegrees(angles.z - turn + 180) - 180, 0, 1e-3f);
    const uint32_t turns = rim.transform().turnCount();
    seconds(0.2f);  // full lock held: the rim is not written again
    EXPECT_EQ(rim.transform().turnCount(), turns);
    input().release();
    seconds(1.0f);
    EXPECT_NEAR(car.steering(), 0, 1e-3f);
    EXPECT_LT(
        glm::degrees(glm::angle(rim.transform().localRotation() * glm::inverse(eulerToQuat({20, 0, 0})))),
        0.01f);
}

// The rim is for the eye alone: while nothing draws its parts it is left as it stands, and once a
// renderer takes them in it is turned with the steering from the next frame on.
TEST_F(CockpitSteeringWheelTest, ARimNothingDrawsWaitsUntilARendererTakesItsPartsIn) {
    VehicleController& car = player();
    GameObject& rim = engine.scene().createObject("Rim", &car.gameObject());
    engine.scene().createObject("Spoke", &rim).addComponent<MeshRenderer>();
    auto& wheel = rim.addComponent<CockpitSteeringWheel>(&car, 20.0f);
    input().hold(0, 0, 1);
    seconds(1.0f);
    ASSERT_GT(car.steering(), 0.5f);
    EXPECT_EQ(rim.transform().localRotation(), glm::quat(1, 0, 0, 0)) << "headless: not turned";
    drawScene(engine);
    engine.runFrame(kStep);
    const glm::quat expected = wheel.poseAt(-car.steering() * wheel.turnAtFullLock);
    EXPECT_GT(std::fabs(glm::dot(rim.transform().localRotation(), expected)), 1 - 1e-6f) << "drawn: turned";
}

}  // namespace
}  // namespace tv::testing
