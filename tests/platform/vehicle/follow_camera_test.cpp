/*
 * Puts a follow camera on a simulated car and checks where it stands, what it looks at and which
 * lens it uses as the car drives, the view changes or something blocks the line of sight. Each
 * test gets a car from player(), attaches a camera with camera(), then runs frames and compares
 * the two transforms. The engine has no renderer until drawScene() adds one, and the obstacle
 * tests depend on that: the chase view avoids obstacles only while its camera is drawn.
 */
#include "vehicle_fixture.hpp"

#include "platform/physics/capsule_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/motion_blur.hpp"
#include "platform/render/null_render_device.hpp"
#include "platform/render/scene_renderer.hpp"
#include "platform/vehicle/camera_mount.hpp"
#include "platform/vehicle/follow_camera.hpp"

namespace tv::testing {
namespace {

class FollowCameraTest : public VehicleTest {
  protected:
    // The camera starts at the car's own position, inside it, so a test that needs the chase
    // position must run frames or call snapBehindTarget() first.
    FollowCamera& camera(VehicleController& car) {
        GameObject& o = engine.scene().createObject("PlayerCamera");
        auto& cam = o.addComponent<FollowCamera>();
        cam.setTarget(&car.gameObject());
        cam.placeAt(car.transform().position(), car.transform().rotation());
        return cam;
    }
    PhysicsWorld& platformPhysics() { return *engine.findSubsystem<PhysicsWorld>(); }
    /// A renderer that draws the scene (to nowhere): the chase view keeps its car in sight only
    /// while someone looks.
    void drawScene() {
        static NullRenderDevice device;  // outlives every engine
        // The engine outlives a scene load, so a test that calls this once per case must not add a
        // second renderer.
        if (!engine.findSubsystem<SceneRenderer>())
            engine.addSubsystem(std::make_unique<SceneRenderer>(engine, device));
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
    // A dot product of 0.95 between unit vectors allows about 18 degrees between the view
    // direction and the direction to the car.
    const glm::vec3 look = glm::normalize(carAt - eye);
    EXPECT_GT(glm::dot(look, cam.transform().forward()), 0.95f) << "looks at the car";
    input().release();
}

TEST_F(FollowCameraTest, CyclesThroughTheCarsMounts) {
    VehicleController& car = player();
    FollowCamera& cam = camera(car);
    cam.nextView();
    EXPECT_EQ(cam.view(), FollowView::Cockpit);
    // nextView() changes view() at once; the position is compared after a frame has let the camera
    // follow its mount.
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

TEST_F(FollowCameraTest, TheChaseViewMovesInFrontOfWhatWouldHideTheCarAndBackOutAfter) {
    struct Case {
        const char* name;
        glm::vec3 at;    ///< where the obstacle stands, the car at the origin facing +z
        glm::vec3 size;  ///< a box; y-size 0 means a tree trunk (a thin upright capsule)
    };
    // The wall spans z -4.25 to -3.75 right across the view. The trunk stands 0.9 to the side with
    // a radius of 0.3, so a thin ray along x = 0 would miss it by 0.6; the camera has to allow for
    // some width around the line of sight.
    const Case cases[] = {
        {"a wall across the view", {0, 2, -4}, {10, 4, 0.5f}},
        {"a tree beside the line of sight", {0.9f, 3, -4.2f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Road", [](Scene&) {});
        VehicleController& car = player();
        GameObject& obstacle = engine.scene().createObject("Obstacle");
        obstacle.transform().setPosition(c.at);
        if (c.size.y > 0)
            obstacle.addComponent<BoxCollider>(c.size);
        else
            obstacle.addComponent<CapsuleCollider>(0.3f, 6.0f);
        drawScene();
        FollowCamera& cam = camera(car);
        cam.snapBehindTarget();
        seconds(0.5f);
        const glm::vec3 look = car.transform().position() + glm::vec3(0, cam.lookHeight, 0);
        const glm::vec3 eye = cam.transform().position();
        EXPECT_GT(eye.z, c.at.z) << "in front of it";
        EXPECT_LT(eye.z, look.z - cam.closestDistance * 0.5f) << "still behind the car";
        // The ray stops 1.5 short of the look point so that the car's own body does not count as
        // an obstacle.
        EXPECT_FALSE(platformPhysics().raycast(eye, look - eye, glm::distance(eye, look) - 1.5f))
            << "nothing between the eye and the car";

        obstacle.setActive(false);
        seconds(2);
        EXPECT_NEAR(cam.transform().position().z, car.transform().position().z - cam.distance, 0.3f)
            << "back to its distance once the way is clear";
    }
}

TEST_F(FollowCameraTest, EachViewTakesItsMountsLensAndStartsItsBlurAfresh) {
    VehicleController& car = player();
    FollowCamera& cam = camera(car);
    Camera* lens = cam.getComponent<Camera>();
    ASSERT_NE(lens, nullptr);
    const float chaseNear = lens->nearClipPlane;
    // takeCut() reads the flag and clears it. Emptying it here means that the true result below
    // can only come from nextView().
    cam.blurEffect()->takeCut();
    cam.nextView();
    ASSERT_EQ(cam.view(), FollowView::Cockpit);
    const auto* mount = car.gameObject().findChild("CockpitMount")->getComponent<CameraMount>();
    EXPECT_EQ(lens->fieldOfView, mount->fieldOfView);
    EXPECT_LT(lens->nearClipPlane, 0.1f) << "near enough for the dashboard";
    EXPECT_TRUE(cam.blurEffect()->takeCut()) << "no trail of the chase view in the cockpit";
    EXPECT_FALSE(cam.blurEffect()->takeCut());
    cam.nextView();
    cam.nextView();
    ASSERT_EQ(cam.view(), FollowView::Chase);
    engine.runFrame(kStep);
    EXPECT_EQ(lens->fieldOfView, cam.fieldOfView);
    EXPECT_EQ(lens->nearClipPlane, chaseNear);
    EXPECT_TRUE(cam.blurEffect()->takeCut());
}

TEST_F(FollowCameraTest, WithNobodyLookingTheChaseViewDoesNotSweep) {
    // Headless, the camera stays where the chase puts it, through whatever is in the way.
    VehicleController& car = player();
    GameObject& wall = engine.scene().createObject("Wall");
    wall.transform().setPosition({0, 2, -4});
    wall.addComponent<BoxCollider>(glm::vec3(10, 4, 0.5f));
    FollowCamera& cam = camera(car);
    cam.snapBehindTarget();
    seconds(0.5f);
    // Confirms the condition the test rests on: without drawScene() nothing draws this camera, so
    // it keeps its full distance despite the wall.
    EXPECT_FALSE(cam.getComponent<Camera>()->isDrawn());
    EXPECT_NEAR(cam.transform().position().z, car.transform().position().z - cam.distance, 0.3f);
}

}  // namespace
}  // namespace tv::testing
