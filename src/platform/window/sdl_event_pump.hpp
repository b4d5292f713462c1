#pragma once
#include <array>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/input/input.hpp"
#include "platform/input/simulated_tilt.hpp"

namespace tv {

class Engine;
class UiSystem;

/// Turns the window's SDL events into what the engine's Input and UiSystem expect, once per
/// frame, before the frame runs.
///
/// - Keys by keyboard position (scancode); repeats are ignored, so a held key gives one down-edge.
/// - The mouse's left button is pointer Input::kMousePointerId; fingers are pointers 1, 2, ...
///   (the lowest free id, kept for the finger's whole touch). Mouse events SDL makes up from
///   touches are dropped so that one touch is never two pointers.
/// - Game controllers are opened as they are plugged in; the one whose button was pressed last
///   (until then the first attached) feeds Input's gamepad, dead zones applied.
/// - A device accelerometer feeds Input's accelerometer; without one, the gamepad's left stick
///   or Left/Right (A/D) roll a simulated device so that tilt steering can be played anyway.
/// - Losing focus, being minimised or hidden, or the app going to the background is the app
///   pause notice: everything held is released and the engine hears it once; coming back
///   un-pauses.
/// - A size change sets the UiSystem's screen size to the drawing surface in pixels.
///
/// SDL's video subsystem must be up (the window opens it); the pump opens the game-controller
/// and sensor subsystems itself and closes them again. Everything runs on the main thread.
class SdlEventPump {
  public:
    /// Game controllers kept open at once; further ones are ignored until one is unplugged.
    static constexpr int kMaxGamepads = 4;

    /// `window` is the game's window (its sizes map pointer positions to pixels); with nullptr
    /// positions are taken as pixels of the UiSystem's current screen size.
    SdlEventPump(Engine& engine, SDL_Window* window);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    /// Drains every waiting event and feeds this frame's devices. False once the player closed
    /// the window (or the system asked the app to quit); the caller then stops.
    bool pump();

    /// True while a device accelerometer (not the simulated tilt) feeds Input.
    bool hasAccelerometer() const { return accelerometer_ != nullptr; }
    /// Buzzes the gamepad last used for `seconds` (0..2), if one is open and can rumble. True when it did.
    bool rumble(float seconds);
    /// Number of game controllers open, 0..kMaxGamepads.
    int gamepadCount() const;
    /// True while the window's state (focus, minimised) holds the app paused.
    bool pausedByWindow() const { return pausedByWindow_; }
    /// Drawing surface size in pixels, as last read from the window.
    glm::ivec2 drawableSize() const { return drawableSize_; }

  private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        bool down = false;
    };
    struct Gamepad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID instance = -1;
    };

    void resolveSubsystems();
    bool handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void handleMouseButton(const SDL_MouseButtonEvent& event);
    void handleMouseMotion(const SDL_MouseMotionEvent& event);
    void handleFinger(const SDL_TouchFingerEvent& event);

    void refreshSizes();
    void sendScreenSize();
    glm::vec2 fromWindowPoint(int x, int y) const;
    glm::vec2 fromNormalisedPoint(float x, float y) const;
    int fingerSlot(SDL_TouchID touch, SDL_FingerID finger) const;
    int freeFingerSlot() const;

    void setWindowState(bool& flag, bool value);
    void releaseEverything();

    void openSensors();
    void openAttachedGamepads();
    void openGamepad(int deviceIndex);
    void closeGamepad(SDL_JoystickID instance);
    const Gamepad* activeGamepad() const;
    GamepadState readGamepad(SDL_GameController* controller) const;
    void feedGamepad();
    void feedSimulatedTilt();
    void applyCursor();

    Engine& engine_;
    SDL_Window* window_;
    Input* input_ = nullptr;
    UiSystem* ui_ = nullptr;

    glm::ivec2 windowSize_{1, 1};
    glm::ivec2 drawableSize_{1, 1};
    std::array<bool, kKeyCount> keysHeld_{};
    bool mouseHeld_ = false;
    std::array<Finger, Input::kMaxPointers> fingers_{};

    bool controllersOpen_ = false;
    bool sensorsOpen_ = false;
    std::array<Gamepad, kMaxGamepads> gamepads_{};
    SDL_JoystickID activeInstance_ = -1;  ///< pad pressed on last; -1 before any press
    bool gamepadFed_ = false;
    float gamepadSteer_ = 0;  ///< the fed pad's left stick x, -1..1, for the simulated tilt
    SDL_Sensor* accelerometer_ = nullptr;
    SDL_SensorID accelerometerId_ = -1;
    SimulatedTilt tilt_;

    bool focusLost_ = false;
    bool minimised_ = false;
    bool backgrounded_ = false;
    bool pausedByWindow_ = false;
    int cursorShown_ = -1;  ///< last SDL_ShowCursor state applied; -1 before the first
};

}  // namespace tv
