#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/input/gamepad.hpp"
#include "platform/input/key.hpp"

namespace tv {

/// One thing fed to Input from outside (a window's events, a test, a run played back), as it
/// was fed: what a recording of a run keeps, and what plays it back.
struct InputFeed {
    enum class Kind : uint8_t {
        KeyDown,        ///< setKeyHeld(key, true)
        KeyUp,          ///< setKeyHeld(key, false)
        KeyPress,       ///< pressKey(key)
        PointerDown,    ///< pointerDown(pointer, point)
        PointerMove,    ///< pointerMove(pointer, point)
        PointerUp,      ///< pointerUp(pointer, point)
        PointerCancel,  ///< cancelPointer(pointer)
        Gamepad,        ///< setGamepad(gamepad)
        Tilt,           ///< setAccelerometer(tilt)
        Hover,          ///< setHoverPoint(point)
        HoverNone,      ///< setHoverPoint(nullopt)
        ReleaseAll,     ///< releaseAll()
    };
    Kind kind = Kind::KeyDown;
    Key key = Key::Escape;
    int pointer = 0;
    glm::vec2 point{0};  ///< screen pixels, origin bottom-left
    glm::vec3 tilt{0};   ///< in g
    GamepadState gamepad;
};

}  // namespace tv
