#include "vehicle_fixture.hpp"

#include "platform/vehicle/follow_camera.hpp"

namespace tv::testing {
namespace {

class FollowCameraTest : public VehicleTest {
  protected:
    FollowCamera& camera(VehicleController& car) {
        GameObject& o = engine.scene().createObject("PlayerCamera");
        auto& cam = o.addComponent<FollowCamera>();
        cam.setTarget(&car.gameObject());
        cam.placeAt(car.transform().position(), car.transform().rotation());
        return cam;
    }
};

TEST_F(FollowCameraTest, PlacedAtOnceThenChasesBehindAndAboveTheCar) {
    VehicleController& car = player();
    FollowCamera& cam = camera(car);
    EXPECT_EQ(cam.transform().position(), car.transform().position());
    EXPECT_NE(cam.blurEffect(), nullptr);
    input().hold(1, 0, 0);
    seconds(6);
    const glm::vec3 carAt = car.transform().position();
    const glm::vec3 eye = cam.transform().position();
    EXPECT_LT(eye.z, carAt.z - 2) << "behind";
    EXPECT_GT(eye.y, carAt.y + 1) << "above";
    EXPECT_LT(glm::distance(eye, carAt), cam.distance * 3);
    const glm::vec3 look = glm::normalize(carAt - eye);
    EXPECT_GT(glm::dot(look, cam.transform().forward()), 0.95f) << "looks at the car";
    input().release();
}

TEST_F(FollowCameraTest, CyclesThroughTheCarsMounts) {
    VehicleController& car = player();
    FollowCamera& cam = camera(car);
    cam.nextView();
    EXPECT_EQ(cam.view(), FollowView::Cockpit);
    engine.runFrame(kStep);
    const GameObject* cockpit = car.gameObject().findChild("CockpitMount");
    ASSERT_NE(cockpit, nullptr);
    EXPECT_LT(glm::distance(cam.transform().position(), cockpit->transform().position()), 1e-4f);
    cam.nextView();
    EXPECT_EQ(cam.view(), FollowView::WheelView);
    cam.nextView();
    EXPECT_EQ(cam.view(), FollowView::Chase);
    cam.blurEffect()->setEnabled(false);
    EXPECT_FALSE(cam.blurEffect()->enabled());
}

}  // namespace
}  // namespace tv::testing
