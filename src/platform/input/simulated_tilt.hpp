#pragma once
#include <glm/vec3.hpp>

namespace tv {

/// A device tilt made up from a steering amount, so that tilt steering can be played on a
/// machine without an accelerometer (keys or a gamepad stick stand in for the hands).
///
/// The made-up device lies flat, face up, and rolls about the screen's up axis toward the side
/// steered; it turns at a limited rate, as hands would, and rolls back to flat when let go.
class SimulatedTilt {
  public:
    /// Roll at full steering, degrees.
    static constexpr float kMaxRollDegrees = 30;
    /// How fast the roll follows the steering, degrees per second.
    static constexpr float kRollDegreesPerSecond = 150;

    /// Moves the roll toward the one `steer` asks for: -1 full left .. 1 full right (clamped),
    /// 0 flat; `seconds` of real time, negative or non-finite values count as 0.
    void update(float steer, float seconds);
    /// Back to flat at once.
    void reset() { rollDegrees_ = 0; }

    /// Current roll, degrees: negative to the left, positive to the right.
    float rollDegrees() const { return rollDegrees_; }
    /// What an accelerometer in the rolled device reads, in g, in Input's device axes
    /// (flat reads (0, 0, -1); rolled right reads x > 0).
    glm::vec3 reading() const;

  private:
    float rollDegrees_ = 0;
};

}  // namespace tv
