// The drag-to-orbit cameras of the garage and the showroom.
#include <cmath>

#include "platform/core/math.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/GarageOrbitCamera.hpp"
#include "presentation/ShowroomOrbitCamera.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Plays drags, stick input and re-activation into two orbit cameras and reads back their yaw,
// pitch and position. `OrbitTest` supplies a canvas with one button and a scripted drag, and each
// derived fixture builds its own scene and runs one frame, so that the camera has taken up its
// view before a test reads it. The garage camera circles a fixed stand, while the showroom camera
// is a child of the rig that `CarRotate` moves from car to car.
constexpr glm::vec2 kEmptyScreen{900, 300};
// The middle of the button: anchored to the top left with an offset of (100, -70), it is centred
// at y 720 - 70 = 650, since screen y counts upwards.
constexpr glm::vec2 kOnButton{100, 650};

class OrbitTest : public GameTest {
  protected:
    /// A canvas with one button at the top left (over `kOnButton`).
    void buildButton(Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& b = s.createObject("Button", &canvas);
        b.addComponent<RectTransform>().place({0, 1}, {100, -70}, {160, 80});
        b.addComponent<Button>().setTargetImage(&b.addComponent<Image>());
    }
    /// Drags one pointer from `from` by `by` pixels over two frames, and lets go on a third.
    void drag(glm::vec2 from, glm::vec2 by) {
        Input& input = platform().input;
        input.pointerDown(Input::kMousePointerId, from);
        // The press has a frame to itself, so the camera sees where it began before the pointer
        // moves; the whole of `by` then arrives in the next frame.
        frame();
        input.pointerMove(Input::kMousePointerId, from + by);
        frame();
        input.pointerUp(Input::kMousePointerId, from + by);
        frame();
    }
    void frame() { engine.runFrame(1.0f / 60); }
};

class GarageOrbitTest : public OrbitTest {
  protected:
    GarageOrbitTest() {
        load("Garage", [this](Scene& s) {
            buildButton(s);
            stand = &s.createObject("Stand");
            stand->transform().setPosition({1000, 0.4f, 0});
            camera = &s.createObject("GarageCamera");
            camera->transform().setPosition({1000, 2.3f, -7.4f});
            orbit = &camera->addComponent<GarageOrbitCamera>();
            orbit->target = stand;
            orbit->glide = 1000;  // no glide after a release, unless a test asks for one
        });
        frame();
    }
    // The camera circles a point `lookHeight` above the stand, so distance and aim are measured
    // from there and not from the stand's origin.
    glm::vec3 pivot() const { return stand->transform().position() + glm::vec3(0, orbit->lookHeight, 0); }
    float distance() const { return glm::length(camera->transform().position() - pivot()); }

    GameObject* stand = nullptr;
    GameObject* camera = nullptr;
    GarageOrbitCamera* orbit = nullptr;
};

TEST_F(GarageOrbitTest, OpensOnTheViewTheSceneGaveIt) {
    // The camera stands straight along -z from the stand, both at x 1000, and the orbit counts
    // that side as 180.
    EXPECT_NEAR(orbit->yaw(), 180, 1e-3);
    EXPECT_NEAR(camera->transform().position().z, -7.4f, 1e-4);
    EXPECT_NEAR(camera->transform().position().y, 2.3f, 1e-4);
}

TEST_F(GarageOrbitTest, DraggingAcrossEmptyScreenSwingsTheCameraRoundAtItsDistanceLookingAtTheCar) {
    const float before = distance();
    drag(kEmptyScreen, {100, 0});
    // Dragging to the right lowers the yaw.
    EXPECT_NEAR(orbit->yaw(), 180 - 100 * orbit->degreesPerPixel, 1e-3);
    EXPECT_NEAR(distance(), before, 1e-3);
    const glm::vec3 toCar = glm::normalize(pivot() - camera->transform().position());
    // A dot product of 0.9999 allows the aim to be off by about 0.8 of a degree.
    EXPECT_GT(glm::dot(camera->transform().forward(), toCar), 0.9999f);
}

TEST_F(GarageOrbitTest, APressThatBeganOnAButtonBelongsToTheButton) {
    // The pointer ends at (300, 550), well off the button: where the press began decides, not
    // where the pointer goes.
    drag(kOnButton, {200, -100});
    EXPECT_NEAR(orbit->yaw(), 180, 1e-3);
}

TEST_F(GarageOrbitTest, ThePitchStaysWithinItsLimits) {
    // Both drags go far past what the range needs, so the pitch rests exactly on its limit and can
    // be compared without a tolerance.
    drag(kEmptyScreen, {0, -1000});  // pulled down: the view rises
    EXPECT_EQ(orbit->pitch(), orbit->maxPitch);
    drag(kEmptyScreen, {0, 2000});
    EXPECT_EQ(orbit->pitch(), orbit->minPitch);
}

TEST_F(GarageOrbitTest, AFlickGlidesOnAndDiesAway) {
    // A smaller value lets the turn last longer; the fixture's 1000 ends it at once.
    orbit->glide = 4;
    drag(kEmptyScreen, {30, 0});
    const float released = orbit->yaw();
    step(0.2f);
    // The flick went right, which lowers the yaw, so gliding on means at least one more degree
    // down.
    EXPECT_LT(orbit->yaw(), released - 1) << "still turning after the release";
    step(4);
    const float settled = orbit->yaw();
    step(0.5f);
    EXPECT_NEAR(orbit->yaw(), settled, 0.01f);
}

TEST_F(GarageOrbitTest, TheRightStickTurnsItAndReopeningStartsFromTheScenesView) {
    GamepadState pad;
    pad.connected = true;
    pad.rightX = 1;
    platform().input.setGamepad(pad);
    step(0.5f);
    EXPECT_LT(orbit->yaw(), 180 - 20);
    // The stick has to be let go first, or the frame after reopening would turn the view away from
    // 180 again.
    platform().input.setGamepad({});

    camera->setActive(false);
    camera->setActive(true);
    frame();
    EXPECT_NEAR(orbit->yaw(), 180, 1e-3);
}

class ShowroomOrbitTest : public OrbitTest {
  protected:
    ShowroomOrbitTest() {
        load("Showroom", [this](Scene& s) {
            buildButton(s);
            GameObject& rig = s.createObject("Rig");
            room = &s.createObject("Showroom").addComponent<CarRotate>();
            // The showroom moves this rig, and the camera hangs below it, so a step to another car
            // carries the camera along without the orbit's doing.
            room->root = &rig;
            for (int i = 0; i < 3; ++i) {
                GameObject& car = s.createObject("Car");
                car.transform().setPosition({0, 0, 50 + 10.0f * i});
                room->cars.push_back(&car);
            }
            camera = &s.createObject("ShowroomCamera", &rig);
            camera->transform().setLocalPosition({3, 1.6f, 44});
            orbit = &camera->addComponent<ShowroomOrbitCamera>();
            orbit->showroom = room;
            orbit->pivot = {0, 0.7f, 50};
            orbit->glide = 1000;
        });
        frame();
    }
    GameObject* camera = nullptr;
    CarRotate* room = nullptr;
    ShowroomOrbitCamera* orbit = nullptr;
};

TEST_F(ShowroomOrbitTest, DraggingTurnsTheViewAndASteptoAnotherCarEasesItBack) {
    const float rest = orbit->yaw();
    drag(kEmptyScreen, {-150, 0});
    // 150 pixels to the left raise the yaw by 45, or 0.3 degrees a pixel. The expected angle is
    // wrapped because `rest + 45` may pass 360.
    EXPECT_NEAR(orbit->yaw(), wrapDegrees(rest + 45), 1e-3);
    step(1);
    EXPECT_NEAR(orbit->yaw(), wrapDegrees(rest + 45), 1e-3) << "it stays where the player left it";

    // `Left` steps forward in the row, from car 0 to car 1. The change of car is what releases the
    // view the player had chosen.
    room->Left();
    step(3);
    EXPECT_NEAR(orbit->yaw(), rest, 0.01f);
    // It rode along with the rig to the next car: still the same way from the car on show.
    const glm::vec3 car = room->cars[1]->transform().position();
    const glm::vec3 fromCar = camera->transform().position() - car;
    // The rig glides to z 60 - 50 = 10, which takes the camera from 44 to 54. That is 6 short of
    // the car at 60, as it was 6 short of the first car at 50.
    EXPECT_NEAR(fromCar.z, 44 - 50, 0.01f);
}

}  // namespace
}  // namespace tv::testing
