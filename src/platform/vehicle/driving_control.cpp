/*
 * Turns a held on-screen button into a gradual 0 to 1 input value. While enabled, a control is
 * registered with the engine's DrivingInput; each frame it lights its button from the devices'
 * command and moves its own value by the button's press. The two paths stay apart, so a key press
 * never raises the input value.
 */
#include "platform/vehicle/driving_control.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicle/driving_input.hpp"

namespace tv {

void DrivingControl::describe(TypeBuilder<DrivingControl>& t) {
    t.field("sensitivity", &DrivingControl::sensitivity).field("inputValue", &DrivingControl::inputValue_);
    t.op("CancelInput", &DrivingControl::cancelInput);
}

Button* DrivingControl::button() const {
    if (Button* known = button_.get())
        return known;
    button_ = getComponent<Button>();
    return button_.get();
}

bool DrivingControl::isPressed() const {
    const Button* b = button();
    return b && b->isPressed();
}

void DrivingControl::onEnable() {
    driving_ = engine().findSubsystem<DrivingInput>();
    if (driving_)
        driving_->addControl(*this);
}

// Deregisters before the pointer is cleared, and zeroes the value so that a pedal disabled while
// held starts from 0 when enabled again.
void DrivingControl::onDisable() {
    if (driving_)
        driving_->removeControl(*this);
    driving_ = nullptr;
    inputValue_ = 0;
    if (Button* b = button())
        b->setShownHeld(false);
}

bool DrivingControl::drivenByDevices() const {
    // A little steering from a stick resting off centre does not light an arrow.
    constexpr float kShown = 0.2f;
    if (!driving_)
        return false;
    // Steering is signed, left negative: a steer of -0.5 lights SteerLeft alone, and 0.1 lights
    // neither arrow.
    const DrivingCommand c = driving_->fromDevices();
    switch (kind) {
        case DrivingControlKind::Gas:
            return c.throttle > kShown;
        case DrivingControlKind::Brake:
            return c.brake > kShown;
        case DrivingControlKind::SteerLeft:
            return c.steer < -kShown;
        case DrivingControlKind::SteerRight:
            return c.steer > kShown;
        case DrivingControlKind::Handbrake:
            return c.handbrake;
    }
    return false;
}

void DrivingControl::update() {
    if (Button* b = button())
        b->setShownHeld(drivenByDevices());
    const float target = isPressed() ? 1.0f : 0.0f;
    // At sensitivity 6 and a frame of 1/60 s the step is 0.1, so a full press takes ten frames;
    // min and max stop a long frame from overshooting the target. A negative sensitivity counts as
    // 0 and freezes the value.
    const float step = std::max(sensitivity, 0.0f) * time().deltaTime;
    inputValue_ =
        inputValue_ < target ? std::min(target, inputValue_ + step) : std::max(target, inputValue_ - step);
}

}  // namespace tv
