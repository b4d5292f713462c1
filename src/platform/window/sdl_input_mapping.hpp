#pragma once
#include <optional>

#include <SDL.h>
#include <glm/vec3.hpp>

#include "platform/input/gamepad.hpp"
#include "platform/input/key.hpp"

namespace tv {

/// Share of a stick's travel, 0..1, that reads as centred: worn sticks rarely rest at exactly 0.
inline constexpr float kStickDeadZone = 0.18f;
/// Share of a trigger's travel, 0..1, that reads as released.
inline constexpr float kTriggerDeadZone = 0.06f;

/// The game's key at a keyboard position (scancodes, so WASD stays under the fingers on any
/// layout); nullopt for keys the game does not know.
std::optional<Key> keyFromScancode(SDL_Scancode scancode);

/// The game's bit for a game-controller button; nullopt for buttons it does not use.
std::optional<GamepadButton> gamepadButtonFromSdl(SDL_GameControllerButton button);

/// A stick axis, SDL's -32768..32767, as -1..1 (no dead zone yet: see applyStickDeadZone).
float stickAxisFromSdl(Sint16 raw);

/// A trigger axis, SDL's 0..32767, as 0..1 with the dead zone cut out and the rest rescaled.
float triggerAxisFromSdl(Sint16 raw);

/// Applies a radial dead zone to one stick (x, y each -1..1): inside kStickDeadZone both read 0,
/// beyond it the length is rescaled to start at 0 and reach 1 at full travel. Radial, so a stick
/// pushed diagonally keeps its direction, which two separate per-axis cuts would bend.
void applyStickDeadZone(float& x, float& y);

/// An accelerometer sample as SDL gives it (m/s², the reaction to gravity, +z out of the
/// screen) in the units and sense Input documents (g, gravity itself: face up reads z = -1).
glm::vec3 accelerometerFromSensor(const float metresPerSecond2[3]);

}  // namespace tv
