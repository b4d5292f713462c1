/*
 * Turns a finger's motion round a button's centre into a wheel angle. While the button is pressed,
 * update passes it to followPointer, which adds the change in pointer direction since the last
 * call; otherwise the angle runs back to 0. The wheel is registered with DrivingInput while
 * enabled.
 */
#include "platform/vehicle/steering_wheel_control.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/vehicle/driving_input.hpp"

namespace tv {

void SteeringWheelControl::describe(TypeBuilder<SteeringWheelControl>& t) {
    t.field("maximumAngle", &SteeringWheelControl::maximumAngle)
        .field("returnSpeed", &SteeringWheelControl::returnSpeed)
        .field("angle", &SteeringWheelControl::angle_);
    t.op("CancelInput", &SteeringWheelControl::cancelInput);
}

Button* SteeringWheelControl::button() const {
    return getComponent<Button>();
}

bool SteeringWheelControl::isPressed() const {
    const Button* b = button();
    return b && b->isPressed();
}

// Dragging, springing back and cancelling all come through here, which keeps the image in step
// with angle_.
void SteeringWheelControl::setAngle(float degrees) {
    const float lock = std::max(maximumAngle, 1.0f);
    angle_ = std::isfinite(degrees) ? std::clamp(degrees, -lock, lock) : 0.0f;
    transform().setLocalEulerAngles({0, 0, -angle_});  // the image turns clockwise for right
}

void SteeringWheelControl::cancelInput() {
    dragging_ = false;
    setAngle(0);
}

void SteeringWheelControl::onEnable() {
    if (auto* driving = engine().findSubsystem<DrivingInput>())
        driving->addWheel(*this);
}

// cancelInput also ends the drag, so the next press starts from a fresh reference angle.
void SteeringWheelControl::onDisable() {
    if (auto* driving = engine().findSubsystem<DrivingInput>())
        driving->removeWheel(*this);
    cancelInput();
}

void SteeringWheelControl::followPointer(Button& b) {
    const UiSystem* ui = engine().findSubsystem<UiSystem>();
    if (!ui)
        return;
    const auto finger = ui->holdPosition(b);
    const auto rect = ui->screenRect(gameObject());
    if (!finger || !rect)
        return;
    const glm::vec2 d = *finger - rect->center();
    if (glm::length(d) < 1.0f)
        return;  // on the hub the direction means nothing
    // Screen y is up, so a clockwise drag lowers atan2; clockwise is a right turn.
    const float pointerAngle = glm::degrees(std::atan2(d.y, d.x));
    if (dragging_) {
        float delta = lastPointerAngle_ - pointerAngle;
        // Wraps the change to the short way round, since atan2 jumps at 180 degrees: from 170 to
        // -170 the raw 340 becomes -20, a small left turn.
        delta = std::fmod(delta + 540.0f, 360.0f) - 180.0f;
        setAngle(angle_ + delta);
    }
    // The first sample of a press only sets the reference, so touching the wheel does not turn it.
    dragging_ = true;
    lastPointerAngle_ = pointerAngle;
}

void SteeringWheelControl::update() {
    Button* b = button();
    if (b && b->isPressed()) {
        followPointer(*b);
        return;
    }
    dragging_ = false;
    if (angle_ != 0) {
        const float back = std::max(returnSpeed, 0.0f) * time().deltaTime;
        // Snaps to 0 when the step would overshoot: at 540 degrees per second and 0.02 s the step
        // is 10.8, so 8 becomes 0 and -30 becomes -19.2.
        setAngle(std::fabs(angle_) <= back ? 0.0f : angle_ - std::copysign(back, angle_));
    }
}

}  // namespace tv
