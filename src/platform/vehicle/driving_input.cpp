/*
 * Merges several sources of driving input into one DrivingCommand. On-screen controls and wheels
 * sit in two lists of borrowed pointers, and hold keeps a command until release or the next hold.
 * read goes through the controls, picks one steering source by its two flags, then folds in
 * fromDevices, which covers keys, gamepad and the held command. Pedals take the strongest value,
 * while steering values add up and are clamped.
 */
#include "platform/vehicle/driving_input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/input.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "platform/vehicle/steering_wheel_control.hpp"

namespace tv {
namespace {

// The finite test is needed because std::clamp hands a NaN straight back; infinities also become
// 0, not the nearer limit.
float clean(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

// Tilting the device by about 30 degrees gives full lock; a few degrees either way are ignored so
// a phone held nearly flat drives straight.
constexpr float kFullTiltG = 0.5f;
constexpr float kTiltDeadZoneG = 0.05f;

}  // namespace

DrivingInput::DrivingInput(const Input* input) : input_(input) {}

void DrivingInput::hold(float throttle, float brake, float steer) {
    held_.throttle = clean(throttle, 0, 1);
    held_.brake = clean(brake, 0, 1);
    held_.steer = clean(steer, -1, 1);
    holding_ = true;
}

void DrivingInput::release() {
    held_ = {};
    holding_ = false;
}

float DrivingInput::tiltSteer() const {
    if (!input_)
        return 0;
    const float x = input_->accelerometer().x;
    if (std::fabs(x) < kTiltDeadZoneG)
        return 0;
    // Taking the dead zone off first lets steering grow from 0 at its edge instead of jumping:
    // 0.275 g gives (0.275 - 0.05) / 0.45 = 0.5.
    return std::clamp((x - std::copysign(kTiltDeadZoneG, x)) / (kFullTiltG - kTiltDeadZoneG), -1.0f, 1.0f);
}

DrivingCommand DrivingInput::read(bool useSteeringWheel, bool useAccelerometer) const {
    DrivingCommand c;
    float buttonSteer = 0;
    for (const DrivingControl* control : controls_) {
        const float v = control->inputValue();
        switch (control->kind) {
            case DrivingControlKind::Gas:
                c.throttle = std::max(c.throttle, v);
                break;
            case DrivingControlKind::Brake:
                c.brake = std::max(c.brake, v);
                break;
            case DrivingControlKind::SteerLeft:
                buttonSteer -= v;
                break;
            case DrivingControlKind::SteerRight:
                buttonSteer += v;
                break;
            case DrivingControlKind::Handbrake:
                c.handbrake = c.handbrake || v > 0.5f;
                break;
        }
    }
    // The steering device of the car's scheme; the other devices are not read.
    float steer = 0;
    if (useSteeringWheel) {
        // The wheel turned furthest either way wins; on a tie the one registered first stays.
        for (const SteeringWheelControl* wheel : wheels_)
            if (std::fabs(wheel->inputValue()) > std::fabs(steer))
                steer = wheel->inputValue();
    } else if (useAccelerometer) {
        steer = tiltSteer();
    } else {
        steer = buttonSteer;
    }
    const DrivingCommand devices = fromDevices();
    c.throttle = std::max(c.throttle, devices.throttle);
    c.brake = std::max(c.brake, devices.brake);
    c.handbrake = c.handbrake || devices.handbrake;
    c.steer = clean(steer + devices.steer, -1, 1);
    return c;
}

DrivingCommand DrivingInput::fromDevices() const {
    DrivingCommand c;
    float steer = 0;
    if (const Input* input = input_) {
        if (input->keyHeld(Key::Up) || input->keyHeld(Key::W))
            c.throttle = 1;
        if (input->keyHeld(Key::Down) || input->keyHeld(Key::S))
            c.brake = 1;
        c.handbrake = input->keyHeld(Key::Space);
        steer += input->axis(Key::Left, Key::Right) + input->axis(Key::A, Key::D);
        const GamepadState& pad = input->gamepad();
        if (pad.connected) {
            c.throttle = std::max(c.throttle, pad.rightTrigger);
            c.brake = std::max(c.brake, pad.leftTrigger);
            steer += pad.leftX;
        }
    }
    if (holding_) {
        c.throttle = std::max(c.throttle, held_.throttle);
        c.brake = std::max(c.brake, held_.brake);
        steer += held_.steer;
    }
    // Clamped before read adds the on-screen steering, so a surplus here cannot outweigh it: a
    // held 1 plus a stick at 0.5 is cut to 1, and an on-screen -1 then brings it to 0.
    c.steer = clean(steer, -1, 1);
    return c;
}

// A control must be listed once, since a second entry would add its steer value twice. The pointer
// is borrowed, so the control has to be removed before it is destroyed, or read would follow a
// dangling pointer.
void DrivingInput::addControl(DrivingControl& control) {
    if (std::find(controls_.begin(), controls_.end(), &control) == controls_.end())
        controls_.push_back(&control);
}

void DrivingInput::removeControl(DrivingControl& control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

void DrivingInput::addWheel(SteeringWheelControl& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) == wheels_.end())
        wheels_.push_back(&wheel);
}

void DrivingInput::removeWheel(SteeringWheelControl& wheel) {
    wheels_.erase(std::remove(wheels_.begin(), wheels_.end(), &wheel), wheels_.end());
}

}  // namespace tv
