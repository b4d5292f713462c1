/*
 * Translates raw SDL input values into the game's own keys, buttons, axis ranges and gravity
 * sense. The functions keep no state between calls, so each result depends on the arguments alone.
 * Keys and buttons without a game counterpart come back as nullopt, which the caller has to test
 * for. Triggers and sticks share one rescaling helper, which makes their output grow from 0 at the
 * edge of the dead zone instead of jumping.
 */
#include "platform/window/sdl_input_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    Key key;
};

// Keys outside the letter, digit and function-key runs, which SDL numbers in order.
constexpr ScancodeKey kNamedKeys[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    // Android's back key is the device's back key; desktops send Escape for it.
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_0, Key::Num0},
};

// Relies on Key listing A..Z, Num1..Num9 and F1..F12 without gaps and in SDL's order: scancode C
// is 2 steps after A, so it must land on Key::A + 2.
Key offset(Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
}

float rescaleBeyond(float magnitude, float deadZone) {
    if (magnitude <= deadZone)
        return 0.0f;
    return std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
}

}  // namespace

std::optional<Key> keyFromScancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return offset(Key::A, scancode - SDL_SCANCODE_A);
    // SDL runs 1..9 and then 0, the order of the keyboard's top row.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return offset(Key::Num1, scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return offset(Key::F1, scancode - SDL_SCANCODE_F1);
    // Zero is found here because its scancode follows 9 and so falls outside the 1..9 run above.
    for (const ScancodeKey& entry : kNamedKeys)
        if (entry.scancode == scancode)
            return entry.key;
    return std::nullopt;
}

// SDL names the face buttons by letter, the game by their place on the pad, so A, the bottom one,
// becomes South.
std::optional<GamepadButton> gamepadButtonFromSdl(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        default:
            return std::nullopt;
    }
}

float stickAxisFromSdl(Sint16 raw) {
    // -32768 has no positive twin; clamping keeps full travel at exactly -1 and 1.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

float triggerAxisFromSdl(Sint16 raw) {
    // Negative readings count as released. A raw 16384 is about 0.5 and comes out as 0.44 / 0.94,
    // about 0.47.
    return rescaleBeyond(std::max(0.0f, static_cast<float>(raw) / 32767.0f), kTriggerDeadZone);
}

void applyStickDeadZone(float& x, float& y) {
    const float length = std::sqrt(x * x + y * y);
    const float scaled = rescaleBeyond(length, kStickDeadZone);
    // The helper returns exactly 0 inside the dead zone, so the comparison is reliable. Leaving
    // here also keeps a centred stick, length 0, away from the divisions below.
    if (scaled == 0.0f) {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    // Dividing by the length keeps the direction: (0.3, 0.4) has length 0.5, which rescales to
    // 0.39, giving about (0.23, 0.31).
    x = std::clamp(x / length * scaled, -1.0f, 1.0f);
    y = std::clamp(y / length * scaled, -1.0f, 1.0f);
}

// A device lying face up at rest reads about (0, 0, 9.81) and becomes (0, 0, -1).
glm::vec3 accelerometerFromSensor(const float metresPerSecond2[3]) {
    // SDL reports the push that holds the device up; Input reports gravity's pull, as the
    // tilt steering expects (face up reads z = -1). Same axes, opposite sense.
    return glm::vec3(metresPerSecond2[0], metresPerSecond2[1], metresPerSecond2[2]) / -SDL_STANDARD_GRAVITY;
}

}  // namespace tv
