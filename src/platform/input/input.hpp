#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/subsystem.hpp"
#include "platform/input/gamepad.hpp"
#include "platform/input/input_feed.hpp"
#include "platform/input/key.hpp"
#include "platform/input/pointer.hpp"

namespace tv {

/// The frame's view of the player's devices: keys, pointers (mouse and fingers), the device's
/// tilt and a gamepad.
///
/// Everything fed in (by the window's event pump, a test or the scenario runner) waits until
/// the start of the next frame and is applied then, in the order it came: so a key that went
/// down reads as "down this frame" for the whole of exactly one frame, whatever the order of
/// subsystems, and a press and release between two frames is never lost. Edge states ("went
/// down / up this frame") last one frame. The accelerometer and cursor switch take effect at once.
///
/// The UI reads this frame's pointer events from here (see UiSystem); Input knows nothing of it.
class Input : public Subsystem {
  public:
    /// Fingers tracked at once; further touches are ignored until one lifts.
    static constexpr int kMaxPointers = 10;
    /// Id of the mouse pointer.
    static constexpr int kMousePointerId = 0;

    Input();

    // ---- keys --------------------------------------------------------------------------------
    /// True in the frame in which `key` went down.
    bool keyDown(Key key) const { return (keys_[index(key)] & kWentDown) != 0; }
    /// True while `key` is held (including the frame it went down).
    bool keyHeld(Key key) const { return (keys_[index(key)] & kHeld) != 0; }
    /// True in the frame in which `key` was released.
    bool keyUp(Key key) const { return (keys_[index(key)] & kWentUp) != 0; }
    /// True in the frame in which the device's back key (Escape) went down.
    bool backKeyDown() const { return keyDown(Key::Escape); }
    /// -1 while only `negative` is held, 1 while only `positive` is held, else 0.
    float axis(Key negative, Key positive) const;

    /// A short press: the key goes down next frame and comes up the frame after. A key already
    /// held is left as it is.
    void pressKey(Key key);
    /// pressKey by name (see keyFromName); false, and nothing happens, for an unknown name.
    bool pressKey(std::string_view name);
    /// Holds or releases a key from the next frame on (the window's key-down / key-up events).
    void setKeyHeld(Key key, bool held);
    /// setKeyHeld by name; false, and nothing happens, for an unknown name.
    bool setKeyHeld(std::string_view name, bool held);
    /// Releases every held key and cancels every pointer (the window lost focus, the app paused):
    /// nothing stays stuck down.
    void releaseAll();

    // ---- accelerometer -----------------------------------------------------------------------
    /// The device's tilt as the direction of gravity in device axes, in g: x to the right of the
    /// screen, y up the screen, z out of the screen toward the player. A device lying flat face
    /// up reads (0, 0, -1), one held upright reads (0, -1, 0), one tilted to the right reads x > 0.
    const glm::vec3& accelerometer() const { return accelerometer_; }
    /// Sets the reading (in g); a component that is not a finite number reads 0.
    void setAccelerometer(const glm::vec3& g);

    // ---- gamepad -----------------------------------------------------------------------------
    /// The gamepad's state this frame (not connected when there is none).
    const GamepadState& gamepad() const { return gamepad_; }
    /// True in the frame in which `button` went down.
    bool gamepadButtonDown(GamepadButton button) const {
        return (gamepadWentDown_ & static_cast<uint32_t>(button)) != 0;
    }
    /// True in the frame in which `button` was released.
    bool gamepadButtonUp(GamepadButton button) const {
        return (gamepadWentUp_ & static_cast<uint32_t>(button)) != 0;
    }
    /// The pad's new state from the next frame on; sticks clamped to -1..1, triggers to 0..1,
    /// anything not a finite number to 0.
    void setGamepad(const GamepadState& state);

    // ---- pointers ----------------------------------------------------------------------------
    /// A finger (or the mouse button) touches down at a screen point (pixels, origin bottom-left).
    void pointerDown(int id, glm::vec2 screenPoint);
    /// A held pointer moves to a screen point.
    void pointerMove(int id, glm::vec2 screenPoint);
    /// A held pointer lifts at a screen point.
    void pointerUp(int id, glm::vec2 screenPoint);
    /// The system takes a pointer away: it ends without a click.
    void cancelPointer(int id);

    /// Pointers seen this frame, including those that ended in it.
    int pointerCount() const { return pointerCount_; }
    /// Pointer `index`, 0 .. pointerCount() - 1.
    const Pointer& pointer(int index) const { return pointers_[static_cast<std::size_t>(index)]; }
    /// The pointer with finger id `id` this frame, or nullptr.
    const Pointer* findPointer(int id) const;
    /// This frame's pointer events in the order they happened; events for unknown pointers and
    /// touches beyond kMaxPointers are dropped.
    std::span<const PointerEvent> pointerEvents() const { return framePointerEvents_; }

    /// Where the mouse is over the window, screen pixels, its button down or not (what a button
    /// under it shows as hovered); nullopt while it is outside or the player uses touch. Takes
    /// effect at once.
    const std::optional<glm::vec2>& hoverPoint() const { return hoverPoint_; }
    void setHoverPoint(const std::optional<glm::vec2>& point);

    // ---- recording and playing back ------------------------------------------------------------
    /// Feeds `feed` through the call its kind names.
    void feed(const InputFeed& feed);
    /// Called with everything fed from outside, in the order it comes (a release of everything
    /// is one feed, not the releases it makes); none to stop. One observer at a time.
    void setFeedObserver(std::function<void(const InputFeed&)> observer) { observer_ = std::move(observer); }

    // ---- cursor ------------------------------------------------------------------------------
    /// Whether the window shows the mouse cursor.
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // ---- frame -------------------------------------------------------------------------------
    /// Starts frame `frame`: clears last frame's edges and applies what was fed in since. Runs
    /// once per frame number however often it is called, so the UI may call it to be sure the
    /// frame's events are in before it reads them.
    void beginFrame(uint64_t frame);
    /// The frame number last begun.
    uint64_t frame() const { return frame_; }
    void onFrameBegin(Engine& engine) override;

  private:
    enum KeyBits : uint8_t { kHeld = 1, kWentDown = 2, kWentUp = 4, kReleaseNextFrame = 8 };
    struct KeyEvent {
        Key key;
        bool down;
        bool shortPress;  ///< release it again one frame later
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    void applyKey(const KeyEvent& event);
    void applyPointer(const PointerEvent& event);
    void retireEndedPointers();
    Pointer* findLivePointer(int id);

    std::array<uint8_t, kKeyCount> keys_{};
    std::vector<KeyEvent> pendingKeys_;
    std::vector<PointerEvent> pendingPointerEvents_;
    std::vector<PointerEvent> framePointerEvents_;
    std::array<Pointer, kMaxPointers> pointers_{};
    int pointerCount_ = 0;
    glm::vec3 accelerometer_{0, 0, -1};
    GamepadState gamepad_;
    GamepadState pendingGamepad_;
    uint32_t gamepadWentDown_ = 0;
    uint32_t gamepadWentUp_ = 0;
    std::optional<glm::vec2> hoverPoint_;
    bool cursorVisible_ = true;
    std::function<void(const InputFeed&)> observer_;
    bool releasing_ = false;  ///< inside releaseAll: its own calls are not fed from outside
    void observe(const InputFeed& feed) const {
        if (observer_ && !releasing_)
            observer_(feed);
    }
    uint64_t frame_ = 0;
};

}  // namespace tv
