#pragma once
#include <vector>

#include "platform/core/subsystem.hpp"

namespace tv {

class DrivingControl;
class Input;
class SteeringWheelControl;

/// What a driver asks of a car this step.
struct DrivingCommand {
    float throttle = 0;  ///< 0..1
    float brake = 0;     ///< 0..1; at a standstill it backs the car up
    float steer = 0;     ///< -1 full left .. 1 full right
    bool handbrake = false;
};

/// The one path by which a player drives: every VehicleController without a computer driver reads
/// its command here each physics step. It merges, in this order of precedence for nothing (the
/// strongest wins):
///   - the on-screen driving controls of the scene (gas and brake pedals, steer buttons, wheel),
///   - the keyboard (Up/W gas, Down/S brake, Left/A and Right/D steer, Space handbrake) and gamepad,
///   - the device's tilt (only under the tilt scheme),
///   - a held command (hold), which acts like a player holding the pedals and the steering
///     device of the current scheme; scenario runs and tests drive through it.
/// The controller's own switches (can-control, steering scheme) then apply as for a player.
class DrivingInput : public Subsystem {
  public:
    /// Reads keys, the gamepad and the tilt from `input` (none: on-screen controls and held
    /// commands only).
    explicit DrivingInput(const Input* input);

    /// Holds pedals and steering until changed or released: throttle and brake 0..1, steer -1..1
    /// (values outside are clamped; not-a-number reads 0).
    void hold(float throttle, float brake, float steer);
    /// Lets go of the held command.
    void release();
    bool holding() const { return holding_; }
    const DrivingCommand& held() const { return held_; }

    /// The player's command this step, given the car's steering switches.
    DrivingCommand read(bool useSteeringWheel, bool useAccelerometer) const;
    /// What the keyboard, the gamepad and a held command ask now, without the on-screen controls
    /// and the tilt (which the on-screen pedals and arrows show as held).
    DrivingCommand fromDevices() const;

    /// Steering from the device's tilt: -1..1, full at about 30 degrees.
    float tiltSteer() const;

    // The on-screen controls register themselves while enabled.
    void addControl(DrivingControl& control);
    void removeControl(DrivingControl& control);
    void addWheel(SteeringWheelControl& wheel);
    void removeWheel(SteeringWheelControl& wheel);
    const std::vector<DrivingControl*>& controls() const { return controls_; }

  private:
    const Input* input_;
    std::vector<DrivingControl*> controls_;
    std::vector<SteeringWheelControl*> wheels_;
    DrivingCommand held_;
    bool holding_ = false;
};

}  // namespace tv
