#include "platform/vehicle/wheel_visual.hpp"

#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "vehicle_fixture.hpp"

namespace tv::testing {
namespace {

class WheelVisualTest : public DrawingDevice, public VehicleTest {
  protected:
    /// A drawn wheel on each of the car's wheels, the left ones turned to face outwards; with
    /// `meshes`, each carries the mesh that draws it.
    void drawWheels(VehicleController& car, bool meshes = false) {
        for (std::size_t i = 0; i < car.wheels.size(); ++i) {
            WheelCollider* wheel = car.wheels[i].get();
            GameObject& drawn =
                engine.scene().createObject("Drawn" + std::to_string(i), &wheel->gameObject());
            if (meshes)
                drawn.addComponent<MeshRenderer>();
            drawn.addComponent<WheelVisual>(wheel, i % 2 == 0);
            drawnWheels[i] = &drawn;
        }
    }
    /// Each drawn wheel stands where its wheel collider says, to rounding.
    void expectDrawnWhereTheWheelsAre(VehicleController& car) {
        for (std::size_t i = 0; i < car.wheels.size(); ++i) {
            glm::vec3 at;
            glm::quat turned;
            car.wheels[i]->getWorldPose(at, turned);
            if (i % 2 == 0)
                turned = turned * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
            const Transform& t = drawnWheels[i]->transform();
            EXPECT_LT(glm::length(t.position() - at), 1e-4f) << i;
            EXPECT_GT(std::fabs(glm::dot(t.rotation(), turned)), 1 - 1e-5f) << i;
        }
    }
    std::array<GameObject*, 4> drawnWheels{};
};

TEST_F(WheelVisualTest, DrawnWheelsFollowTheirWheelsDrivingParkedAndWhenMovedByHand) {
    VehicleController& car = player();
    drawWheels(car);
    input().hold(1, 0, 0.5f);
    for (int i = 0; i < 90; ++i) {  // frames of 1/60 s: some without a physics step
        engine.runFrame(1.0f / 60);
        expectDrawnWhereTheWheelsAre(car);
    }
    input().release();
    car.canControl = false;  // the handbrake holds it once it has rolled to a stop
    for (int i = 0; i < 50 * 15 && !car.rigidbody()->isSleeping(); ++i)
        engine.runFrame(kStep);
    ASSERT_TRUE(car.rigidbody()->isSleeping()) << "parked";
    expectDrawnWhereTheWheelsAre(car);

    // Game code puts a drawn wheel somewhere else; the next frame puts it back.
    drawnWheels[1]->transform().setPosition({0, 10, 0});
    engine.runFrame(kStep);
    expectDrawnWhereTheWheelsAre(car);
}

TEST_F(WheelVisualTest, AMeshNothingDrawsWaitsUntilARendererTakesItIn) {
    VehicleController& car = player();
    drawWheels(car, true);
    input().hold(1, 0, 0.5f);
    seconds(1.0f);
    // Headless: nothing draws the meshes, and the drawn wheels stand as they were made, unspun.
    for (GameObject* drawn : drawnWheels) {
        EXPECT_EQ(drawn->transform().localPosition(), glm::vec3(0));
        EXPECT_EQ(drawn->transform().localRotation(), glm::quat(1, 0, 0, 0));
    }
    glm::vec3 at;
    glm::quat turned;
    car.wheels[0]->getWorldPose(at, turned);
    ASSERT_LT(std::fabs(glm::dot(turned, car.transform().rotation())), 1 - 1e-3f)
        << "the wheels have turned away from how they were made";

    // A renderer takes the meshes in: from the next frame on they are drawn where their wheels are.
    drawScene(engine);
    for (int i = 0; i < 20; ++i) {
        engine.runFrame(kStep);
        expectDrawnWhereTheWheelsAre(car);
    }
}

}  // namespace
}  // namespace tv::testing
