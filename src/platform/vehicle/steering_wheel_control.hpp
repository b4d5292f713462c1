#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace tv {

class Button;

/// The on-screen steering wheel: a finger on it turns it by dragging round its centre; let go,
/// it springs back. Its input value is the wheel's angle over its lock, -1 (left) .. 1 (right).
/// Sits on an object with a UI Button (the wheel's image) and turns that object as it is turned.
class SteeringWheelControl : public Behaviour<SteeringWheelControl> {
  public:
    static constexpr const char* kTypeName = "SteeringWheelControl";
    static void describe(TypeBuilder<SteeringWheelControl>& t);

    float maximumAngle = 270;  ///< degrees of wheel turn for full lock, > 0
    float returnSpeed = 540;   ///< degrees per second back to the centre once let go

    float inputValue() const { return angle_ / maximumAngle; }
    /// The wheel's turn in degrees, positive clockwise (right).
    float angle() const { return angle_; }
    /// Sets the wheel's turn (what a drag would do), clamped to the lock.
    void setAngle(float degrees);
    /// Centres the wheel at once.
    void cancelInput();
    bool isPressed() const;
    Button* button() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void followPointer(Button& button);
    float angle_ = 0;
    bool dragging_ = false;
    float lastPointerAngle_ = 0;
};

}  // namespace tv
