#pragma once
#include <cstdint>

namespace tv {

/// Buttons of a standard gamepad, as bits of GamepadState::buttons.
enum class GamepadButton : uint32_t {
    South = 1u << 0,  ///< bottom face button (A on most pads)
    East = 1u << 1,   ///< right face button
    West = 1u << 2,   ///< left face button
    North = 1u << 3,  ///< top face button
    LeftShoulder = 1u << 4,
    RightShoulder = 1u << 5,
    Back = 1u << 6,
    Start = 1u << 7,
    DpadUp = 1u << 8,
    DpadDown = 1u << 9,
    DpadLeft = 1u << 10,
    DpadRight = 1u << 11,
    LeftStick = 1u << 12,   ///< left stick pressed in
    RightStick = 1u << 13,  ///< right stick pressed in
};

/// One gamepad's normalized state. Input clamps every axis to its range when it takes a state.
struct GamepadState {
    bool connected = false;
    float leftX = 0;         ///< left stick, -1 (left) .. 1 (right)
    float leftY = 0;         ///< left stick, -1 (down) .. 1 (up)
    float rightX = 0;        ///< right stick, -1 .. 1
    float rightY = 0;        ///< right stick, -1 .. 1
    float leftTrigger = 0;   ///< 0 (released) .. 1 (fully pulled)
    float rightTrigger = 0;  ///< 0 .. 1
    uint32_t buttons = 0;    ///< GamepadButton bits held

    /// True while `button` is held.
    bool held(GamepadButton button) const { return (buttons & static_cast<uint32_t>(button)) != 0; }
    /// Sets or clears one button bit.
    void setHeld(GamepadButton button, bool down) {
        const auto bit = static_cast<uint32_t>(button);
        buttons = down ? (buttons | bit) : (buttons & ~bit);
    }
};

}  // namespace tv
