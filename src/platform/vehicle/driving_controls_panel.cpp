/*
 * Builds the touch controls under a canvas object and keeps the steering ones matched to the car's
 * steering scheme. The builder creates the buttons, then hands the two arrows and the wheel to the
 * panel component, which switches them after each frame's updates. Pedals are not handed over, so
 * nothing here hides them.
 */
#include "platform/vehicle/driving_controls_panel.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "platform/vehicle/steering_wheel_control.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {
namespace {

// Makes the part the controls share: a placed rectangle with a tinted image and a button. The
// caller adds the driving component to the returned object, which belongs to the scene.
GameObject& control(Scene& scene, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 offset,
                    glm::vec2 size, const char* sprite, Color tint = Color{1, 1, 1, 0.8f}) {
    GameObject& o = scene.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, offset, size);
    auto& image = o.addComponent<Image>();
    image.setSprite(sprite);
    image.setColor(tint);
    // The keys drive the car themselves: the focus passes these by.
    o.addComponent<Button>().setFocusable(false);
    return o;
}

}  // namespace

void DrivingControlsPanel::lateUpdate() {
    // A look only when something in the scene changed: no search of the scene every frame.
    if (!car && scene().contentsStamp() != lookedAtStamp_) {
        // The stamp is stored even when no car is found, so a scene without one is searched once
        // per change, not once per frame.
        car = firstPlayerDrivenCar(scene());
        lookedAtStamp_ = scene().contentsStamp();
    }
    const VehicleController* driven = car.get();
    if (!driven)
        return;
    // Arrows show only with both flags off. Each object below is switched only when its state
    // differs, and an empty reference is skipped.
    const bool buttons = !driven->useSteeringWheel && !driven->useAccelerometer;
    if (GameObject* o = steerLeft.get(); o && o->activeSelf() != buttons)
        o->setActive(buttons);
    if (GameObject* o = steerRight.get(); o && o->activeSelf() != buttons)
        o->setActive(buttons);
    if (GameObject* o = steeringWheel.get(); o && o->activeSelf() != driven->useSteeringWheel)
        o->setActive(driven->useSteeringWheel);
}

GameObject& buildDrivingControls(Scene& scene, GameObject& parent) {
    GameObject& panel = scene.createObject("DrivingControls", &parent);
    panel.addComponent<RectTransform>().stretch();
    // Pedals bottom right, steering bottom left, sized for thumbs at the 1280 x 720 reference.
    control(scene, panel, "GasPedal", {1, 0}, {-110, 130}, {150, 220}, "pedal_gas",
            Color{0.7f, 1, 0.7f, 0.85f})
        .addComponent<DrivingControl>(DrivingControlKind::Gas);
    // Its centre line is 170 from the gas pedal's and both are 150 wide, which leaves a gap of 20
    // between them.
    control(scene, panel, "BrakePedal", {1, 0}, {-280, 110}, {150, 180}, "pedal_brake",
            Color{1, 0.7f, 0.7f, 0.85f})
        .addComponent<DrivingControl>(DrivingControlKind::Brake);
    GameObject& left = control(scene, panel, "SteerLeft", {0, 0}, {110, 110}, {170, 170}, "arrow_left");
    left.addComponent<DrivingControl>(DrivingControlKind::SteerLeft);
    GameObject& right = control(scene, panel, "SteerRight", {0, 0}, {300, 110}, {170, 170}, "arrow_right");
    right.addComponent<DrivingControl>(DrivingControlKind::SteerRight);
    // The wheel takes up the same corner as the arrows and overlaps them, which works because the
    // panel never shows both at once.
    GameObject& wheel =
        control(scene, panel, "SteeringWheel", {0, 0}, {200, 200}, {300, 300}, "steering_wheel");
    wheel.addComponent<SteeringWheelControl>();

    // The panel's car stays empty here; until a level sets it, lateUpdate looks for one.
    auto& layout = panel.addComponent<DrivingControlsPanel>();
    layout.steerLeft = &left;
    layout.steerRight = &right;
    layout.steeringWheel = &wheel;
    return panel;
}

}  // namespace tv
