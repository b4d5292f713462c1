#pragma once
#include <glm/glm.hpp>

namespace tv {

class Input;

/// What the keys and the gamepad ask of the interface's focus in one frame.
struct FocusCommands {
    glm::ivec2 move{0};      ///< one step left (-1) or right (1), or down (-1) or up (1); one axis at most
    int cycle = 0;           ///< 1 for Tab, -1 for Shift+Tab
    bool pressDown = false;  ///< Enter or the pad's bottom button went down
    bool pressUp = false;    ///< Enter or the pad's bottom button came up
    bool any() const { return move != glm::ivec2(0) || cycle != 0 || pressDown || pressUp; }
};

/// Reads the keys that move and press the focus: the arrows, Tab and Enter, and the pad's d-pad,
/// left stick and bottom face button. A direction held down steps again after a pause and then
/// at a steady rate, as a held key does in a list.
class FocusKeys {
  public:
    /// Seconds a direction is held before it steps again, and between the steps after that.
    static constexpr float kFirstRepeat = 0.4f;
    static constexpr float kRepeat = 0.12f;

    /// This frame's commands; `dt` is the real frame time in seconds.
    FocusCommands read(const Input& input, float dt);

  private:
    glm::ivec2 held_{0};
    float repeatIn_ = 0;
};

}  // namespace tv
