/*
 * Works the player's car through its on-screen controls and checks what reaches the controls, the
 * input and the car. SetUp builds the controls on a canvas and runs one frame; a test then sends
 * pointer events or sets input state, lets frames pass and reads the outcome. A finger number ties
 * a press to its lift, so two controls can be held at once.
 */
#include "vehicle_fixture.hpp"

#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "platform/vehicle/driving_controls_panel.hpp"
#include "platform/vehicle/steering_wheel_control.hpp"

namespace tv::testing {
namespace {

/// The player's car with the on-screen controls on a canvas.
class DrivingControlsTest : public VehicleTest {
  protected:
    void SetUp() override {
        ui = &engine.addSubsystem(std::make_unique<UiSystem>(engine));
        car = &player();
        GameObject& canvas = engine.scene().createObject("RCCCanvas");
        canvas.addComponent<Canvas>();
        buildDrivingControls(engine.scene(), canvas);
        engine.runFrame(kStep);
    }
    // The name must exist under DrivingControls, because the result is dereferenced. Controls that
    // are switched off are found too, which the scheme test relies on to read activeSelf.
    GameObject& find(const char* name) {
        return *engine.scene().findPath(std::string("RCCCanvas/DrivingControls/") + name);
    }
    // Presses the screen point at the control's centre instead of calling the control, so the UI's
    // own hit test decides whether anything takes the press.
    void press(const char* name, int finger) {
        ui->pointerDown(finger, ui->screenRect(find(name))->center());
    }
    void lift(const char* name, int finger) { ui->pointerUp(finger, ui->screenRect(find(name))->center()); }

    UiSystem* ui = nullptr;
    VehicleController* car = nullptr;
};

TEST_F(DrivingControlsTest, GasPedalDrivesAndCancelDropsItsValueAtOnce) {
    auto* gas = find("GasPedal").getComponent<DrivingControl>();
    press("GasPedal", 1);
    seconds(0.5f);
    EXPECT_TRUE(gas->isPressed());
    EXPECT_FLOAT_EQ(gas->inputValue(), 1.0f);
    seconds(2);
    EXPECT_GT(car->speed(), 15.0f);
    // The finger is still down here: cancelling must zero the value at once, and the later lift
    // must not bring it back.
    gas->cancelInput();
    EXPECT_EQ(gas->inputValue(), 0.0f);
    lift("GasPedal", 1);
    seconds(0.2f);
    EXPECT_FALSE(gas->isPressed());
    EXPECT_EQ(gas->inputValue(), 0.0f);
    EXPECT_EQ(car->appliedInput().throttle, 0.0f);
}

TEST_F(DrivingControlsTest, SteerButtonsReportPressesAndTurnTheCar) {
    // The car must be rolling before steering can change its heading, so finger 1 keeps the gas
    // down while finger 2 steers.
    press("GasPedal", 1);
    seconds(2);
    press("SteerRight", 2);
    seconds(1);
    EXPECT_TRUE(find("SteerRight").getComponent<DrivingControl>()->isPressed());
    EXPECT_FALSE(find("SteerLeft").getComponent<DrivingControl>()->isPressed());
    // A right turn raises the heading from 0. The two bounds rule out a left turn, whether that
    // reads as negative or wraps to just under 360.
    EXPECT_GT(car->transform().heading(), 5.0f);
    EXPECT_LT(car->transform().heading(), 180.0f);
}

TEST_F(DrivingControlsTest, HiddenButtonImageTakesNoPress) {
    // Only the image is disabled; the object and its button stay, so the press fails for want of
    // something visible to hit.
    find("GasPedal").getComponent<Image>()->setEnabled(false);
    press("GasPedal", 1);
    seconds(1);
    EXPECT_FALSE(find("GasPedal").getComponent<DrivingControl>()->isPressed());
    EXPECT_LT(car->speed(), 1.0f);
    EXPECT_EQ(find("GasPedal").getComponent<DrivingControl>()->button(),
              find("GasPedal").getComponent<Button>());
}

TEST_F(DrivingControlsTest, SchemeDecidesWhichSteeringShowsAndWhichIsRead) {
    struct Case {
        const char* name;
        bool wheel, tilt;
        bool buttonsShown, wheelShown;
    };
    for (const Case& c : {Case{"buttons", false, false, true, false}, Case{"wheel", true, false, false, true},
                          Case{"tilt", false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        car->useSteeringWheel = c.wheel;
        car->useAccelerometer = c.tilt;
        // The flags are plain fields, so the controls change over only when a frame runs.
        engine.runFrame(kStep);
        EXPECT_EQ(find("SteerLeft").activeSelf(), c.buttonsShown);
        EXPECT_EQ(find("SteerRight").activeSelf(), c.buttonsShown);
        EXPECT_EQ(find("SteeringWheel").activeSelf(), c.wheelShown);
    }
    // Under tilt, tilting right steers right and the wheel is not read.
    devices->setAccelerometer({0.6f, 0, -0.8f});
    // The wheel is shown by hand and set to -200, against the tilt, so the sign of the steer value
    // tells which of the two was read.
    find("SteeringWheel").setActive(true);
    find("SteeringWheel").getComponent<SteeringWheelControl>()->setAngle(-200);
    EXPECT_GT(input().read(false, true).steer, 0.9f);
    EXPECT_LT(input().read(true, false).steer, -0.7f);
}

TEST_F(DrivingControlsTest, WheelTurnsWithTheFingerAndSpringsBack) {
    car->useSteeringWheel = true;
    // Lets the wheel appear under its scheme before its rectangle is measured and touched.
    engine.runFrame(kStep);
    GameObject& wheelObject = find("SteeringWheel");
    auto* wheel = wheelObject.getComponent<SteeringWheelControl>();
    const glm::vec2 centre = ui->screenRect(wheelObject)->center();
    ui->pointerDown(3, centre + glm::vec2(0, 100));  // top of the wheel
    engine.runFrame(kStep);
    // The angle counts clockwise as positive, so going from the top to the right-hand side gives
    // +90.
    ui->pointerMove(3, centre + glm::vec2(100, 0));  // a quarter turn clockwise
    engine.runFrame(kStep);
    EXPECT_NEAR(wheel->angle(), 90.0f, 1.0f);
    EXPECT_GT(input().read(true, false).steer, 0.3f);
    ui->pointerUp(3, centre + glm::vec2(100, 0));
    seconds(0.5f);
    // Compared exactly: the spring must end on 0, not merely close to it, within the half second.
    EXPECT_EQ(wheel->angle(), 0.0f);
}

TEST_F(DrivingControlsTest, PedalsAndArrowsLightUpForTheKeysAndThePad) {
    // Uses the engine's input subsystem if there is one and adds it only otherwise, so that keys
    // and pad are set on the one the engine holds.
    Input& keys = engine.findSubsystem<Input>() ? *engine.findSubsystem<Input>()
                                                : engine.addSubsystem(std::make_unique<Input>());
    // Joins the names of the lit buttons in this fixed order, pedals before arrows, so the
    // expected strings must keep to it.
    auto lit = [this]() {
        std::string names;
        for (const char* name : {"GasPedal", "BrakePedal", "SteerLeft", "SteerRight"})
            if (find(name).getComponent<Button>()->looksHeld())
                names += std::string(names.empty() ? "" : " ") + name;
        return names;
    };
    struct Case {
        const char* name;
        std::function<void()> apply;
        const char* shows;
    };
    GamepadState pad;
    pad.connected = true;
    // The cases share one input state and run in order, which is why each pair of keys is let go
    // in a case of its own. Moving or dropping a case changes what the next one starts from.
    const Case cases[] = {
        {"nothing", [] {}, ""},
        {"up and left", [&] { keys.setKeyHeld(Key::Up, true), keys.setKeyHeld(Key::Left, true); },
         "GasPedal SteerLeft"},
        {"let go", [&] { keys.setKeyHeld(Key::Up, false), keys.setKeyHeld(Key::Left, false); }, ""},
        {"S and D", [&] { keys.setKeyHeld(Key::S, true), keys.setKeyHeld(Key::D, true); },
         "BrakePedal SteerRight"},
        {"let go again", [&] { keys.setKeyHeld(Key::S, false), keys.setKeyHeld(Key::D, false); }, ""},
        {"pad triggers and stick",
         [&] {
             GamepadState p = pad;
             p.rightTrigger = 0.8f;
             p.leftX = -0.7f;
             keys.setGamepad(p);
         },
         "GasPedal SteerLeft"},
        {"a stick just off centre",
         [&] {
             // Starting again from the idle pad also releases the trigger of the case before,
             // leaving only a stick offset of 0.1, too small to light an arrow.
             GamepadState p = pad;
             p.leftX = 0.1f;
             keys.setGamepad(p);
         },
         ""},
        {"a held command", [&] { input().hold(0, 1, 0); }, "BrakePedal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        engine.runFrame(kStep);
        EXPECT_EQ(lit(), c.shows);
        // Only shown: the pedals' own values stay with the fingers.
        EXPECT_EQ(find("GasPedal").getComponent<DrivingControl>()->inputValue(), 0.0f);
        // The look of being held is separate from a real press, so keys, pad and held commands
        // must not show up as a finger on the button.
        EXPECT_FALSE(find("GasPedal").getComponent<Button>()->isPressed());
    }
    input().release();
}

}  // namespace
}  // namespace tv::testing
