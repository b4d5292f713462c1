#include "platform/ui/focus_keys.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/input.hpp"

namespace tv {
namespace {

// How far the stick must lean before it counts as a direction.
constexpr float kStickLean = 0.5f;

bool keyActive(const Input& input, Key key) {
    // A press and release between two frames still counts once.
    return input.keyHeld(key) || input.keyDown(key);
}

int direction(bool negative, bool positive) {
    return (positive ? 1 : 0) - (negative ? 1 : 0);
}

// The direction asked for now, on one axis: up and down win over a diagonal.
glm::ivec2 heldDirection(const Input& input) {
    const GamepadState& pad = input.gamepad();
    const bool stick = pad.connected;
    const int x = direction(keyActive(input, Key::Left) || pad.held(GamepadButton::DpadLeft) ||
                                (stick && pad.leftX < -kStickLean),
                            keyActive(input, Key::Right) || pad.held(GamepadButton::DpadRight) ||
                                (stick && pad.leftX > kStickLean));
    const int y = direction(
        keyActive(input, Key::Down) || pad.held(GamepadButton::DpadDown) ||
            (stick && pad.leftY < -kStickLean),
        keyActive(input, Key::Up) || pad.held(GamepadButton::DpadUp) || (stick && pad.leftY > kStickLean));
    return y != 0 ? glm::ivec2(0, y) : glm::ivec2(x, 0);
}

}  // namespace

FocusCommands FocusKeys::read(const Input& input, float dt) {
    FocusCommands c;
    const glm::ivec2 now = heldDirection(input);
    if (now != held_) {
        c.move = now;
        repeatIn_ = kFirstRepeat;
    } else if (now != glm::ivec2(0)) {
        repeatIn_ -= std::max(dt, 0.0f);
        if (repeatIn_ <= 0) {
            c.move = now;
            repeatIn_ += kRepeat;
            if (repeatIn_ <= 0)
                repeatIn_ = kRepeat;  // a long stall steps once, not a burst
        }
    }
    held_ = now;
    if (input.keyDown(Key::Tab))
        c.cycle = input.keyHeld(Key::LeftShift) || input.keyHeld(Key::RightShift) ? -1 : 1;
    c.pressDown = input.keyDown(Key::Return) || input.gamepadButtonDown(GamepadButton::South);
    c.pressUp = input.keyUp(Key::Return) || input.gamepadButtonUp(GamepadButton::South);
    return c;
}

}  // namespace tv
