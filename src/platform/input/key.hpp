#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace tv {

/// The keys the game and its tools know by name. The device's back key arrives as Escape.
enum class Key : uint8_t {
    Escape,
    Return,
    Space,
    Tab,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  ///< number of keys; not a key
};

/// Number of distinct keys.
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// The key's canonical name ("Escape", "Up", "W", "0", "F1"); "?" for Key::Count.
const char* keyName(Key key);

/// The key for a name, case-insensitive: canonical names plus a few common aliases
/// ("Esc" and "Back" for Escape, "Enter" for Return, "UpArrow" for Up...). nullopt when unknown.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace tv
