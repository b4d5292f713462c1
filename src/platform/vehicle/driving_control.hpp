#pragma once
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class Button;
class DrivingInput;

/// What an on-screen driving control does.
enum class DrivingControlKind { Gas, Brake, SteerLeft, SteerRight, Handbrake };

/// One on-screen driving button or pedal. It sits on an object with a UI Button; while the button
/// is held its input value rises toward 1, and it falls back to 0 once let go. While the keys or
/// the gamepad do what it does, it shows as held (its input value is not touched: DrivingInput
/// reads those devices itself).
class DrivingControl : public Behaviour<DrivingControl> {
  public:
    static constexpr const char* kTypeName = "DrivingControl";
    static void describe(TypeBuilder<DrivingControl>& t);

    explicit DrivingControl(DrivingControlKind kind = DrivingControlKind::Gas) : kind(kind) {}

    DrivingControlKind kind;
    /// Rise and fall of the input value, per second (0..1 in 1 / sensitivity seconds).
    float sensitivity = 6;

    /// True while the player holds it (and it takes touches).
    bool isPressed() const;
    /// 0 (let go) .. 1 (held long enough).
    float inputValue() const { return inputValue_; }
    /// Drops the input value to 0 at once (a held button rises again from 0).
    void cancelInput() { inputValue_ = 0; }
    /// The button of the control's object, whose image shows and hides it; nullptr when missing.
    Button* button() const;
    /// True while the keyboard, gamepad or a held command does what this control does.
    bool drivenByDevices() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    float inputValue_ = 0;
    DrivingInput* driving_ = nullptr;  ///< the engine's, while enabled
    mutable Ref<Button> button_;       ///< found once, on first use
};

}  // namespace tv
