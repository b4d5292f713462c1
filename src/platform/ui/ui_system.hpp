#pragma once
#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/ui/focus_keys.hpp"
#include "platform/ui/screen_rect.hpp"

namespace tv {

class Button;
class Canvas;
class Engine;
class GameObject;
class Image;
class Input;
class Text;
struct PointerEvent;

/// One visible object of a canvas tree, as handed to a visitor in drawing order, with the UI
/// components it carries (so a visitor needs no lookups of its own).
struct UiElement {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;  ///< the tree's root canvas
    ScreenRect rect;                 ///< the object's rectangle, screen pixels
    float scale = 1;                 ///< screen pixels per reference pixel
    int depth = 0;                   ///< 0 for the canvas's own object
    Image* image = nullptr;          ///< its image, switched on or not; nullptr when it has none
    Text* text = nullptr;            ///< its text, switched on or not; nullptr when it has none
    Button* button = nullptr;        ///< its button; nullptr when it has none
};

/// The screen-space UI: the window size, the canvases, layout queries, and pointer presses
/// turned into button presses and clicks.
///
/// Drawing order: canvases by ascending sort order (ties by hierarchy order), then each tree
/// depth first, a parent before its children, later siblings after earlier ones. What is drawn
/// last is on top. Hidden objects (and their subtrees), switched-off canvases and buttons whose
/// target image is switched off (with everything below them) are skipped.
///
/// A press goes to the top-most object under the point that catches touches (an enabled image
/// with raycastTarget on, or a button without an image), then up to the nearest button at or
/// above it. If that button does not take touches (not interactable, switched off) the press
/// does nothing: it is not passed to what lies underneath. A hidden button or one whose image
/// is off catches nothing, so the press reaches what lies beneath it.
///
/// Keyboard and gamepad: the arrows (or the pad's d-pad and left stick) move a focus between the
/// buttons a tap could reach, to the nearest one that way; Tab and Shift+Tab step through them in
/// drawing order; Enter (or the pad's bottom button) holds the focused button while it is down
/// and clicks it as it comes up, as a finger would. With nothing focused, the first of them takes
/// the focus (and Enter presses it). Buttons that are not focusable are passed over. The focus is
/// drawn once the keys or pad have been used, until the next touch or click.
///
/// Pointer events read from Input are handled at the start of each frame, before components
/// update; the direct calls below act at once. Either way handlers run on the main thread, and a
/// scene load they ask for happens at the end of the frame, as every load does.
///
/// Registered like any subsystem: engine.addSubsystem(std::make_unique<UiSystem>(engine)).
class UiSystem : public Subsystem {
  public:
    /// Presses held at once (fingers on buttons); further presses are ignored.
    static constexpr int kMaxPresses = 16;
    /// Pointer id used by tap(); real pointers never use it.
    static constexpr int kTapPointerId = INT_MIN;

    /// Takes in the canvases already enabled in the engine's current scene.
    explicit UiSystem(Engine& engine);

    /// Window size, pixels. Headless default 1280 x 720.
    glm::vec2 screenSize() const { return screenSize_; }
    /// The window sets its size here (each side at least 1 pixel).
    void setScreenSize(int width, int height);

    /// The object's rectangle in screen pixels, whether or not it is active; nullopt when the
    /// object is not under a canvas.
    std::optional<ScreenRect> screenRect(const GameObject& object) const;
    /// Screen pixels per reference pixel for the object's canvas; nullopt when not under one.
    std::optional<float> canvasScale(const GameObject& object) const;

    /// The button a press at `point` (screen pixels, origin bottom-left) would reach, or nullptr.
    Button* hitTest(glm::vec2 point) const;
    /// The top-most object catching touches at `point`, button or not (what a tap is stopped
    /// by), or nullptr.
    GameObject* topmostAt(glm::vec2 point) const;

    /// A pointer goes down: the button hit starts being held by it. Returns that button.
    Button* pointerDown(int id, glm::vec2 point);
    /// A held pointer moves; its press stays with the button it began on.
    void pointerMove(int id, glm::vec2 point);
    /// A pointer lifts: its button is released, and clicked when the point is still over it and
    /// it still takes touches. Returns the button clicked, or nullptr.
    Button* pointerUp(int id, glm::vec2 point);
    /// A pointer is taken away: its button is released without a click.
    void cancelPointer(int id);
    /// Releases every held button without clicks.
    void cancelAllPointers();
    /// The button held by pointer `id`, or nullptr.
    Button* heldBy(int id) const;
    /// Where the first pointer holding `button` is now, screen pixels (a steering wheel follows
    /// the finger turning it); nullopt while nothing holds it.
    std::optional<glm::vec2> holdPosition(const Button& button) const;

    /// Press and release at `point`; returns the button clicked, or nullptr.
    Button* tap(glm::vec2 point);
    /// Taps the centre of `target`'s rectangle; returns the button clicked (which may be another
    /// one lying over it), or nullptr. Nothing happens for an object not under a canvas.
    Button* tap(const GameObject& target);

    // ---- focus and hover ----------------------------------------------------------------------
    /// Pointer id of a press made through the focus; real pointers never use it.
    static constexpr int kFocusPointerId = INT_MIN + 1;

    /// The button Enter would press, or nullptr.
    Button* focused() const { return focus_.get(); }
    /// True while the focus should be drawn: the keys or pad were used since the last touch.
    bool focusVisible() const { return focusVisible_ && focus_; }
    /// Gives `button` the focus (nullptr: none) and shows it; a button the focus cannot stop on
    /// (see canFocus) is refused. Returns whether the focus is on it.
    bool setFocus(Button* button);
    /// True when the focus can stop on `button`: focusable, taking touches, and the top-most
    /// button at its centre.
    bool canFocus(const Button& button) const;
    /// Moves the focus to the nearest button in `direction` (screen axes, y up) from the focused
    /// one, or to the first button when none is focused. False when there is none that way.
    bool moveFocus(glm::vec2 direction);
    /// Moves the focus `step` buttons on in drawing order (1 next, -1 previous), wrapping round.
    bool cycleFocus(int step);
    /// The press key went down: the focused button (the first one, when none is) is held.
    void pressFocused();
    /// The press key came up: the button held through the focus lets go and is clicked when it
    /// still takes touches. Returns the button clicked, or nullptr.
    Button* releaseFocused();
    /// Applies one frame's focus commands (see FocusKeys).
    void applyFocusCommands(const FocusCommands& commands);

    /// The button under the mouse this frame (none while it is outside the window), or nullptr.
    Button* hovered() const { return hovered_.get(); }

    /// Visits every drawn object in drawing order. The visitor must not change the hierarchy.
    void forEachElement(const std::function<void(const UiElement&)>& visit) const;

    void onFrameBegin(Engine& engine) override;
    void onSceneUnloading(Engine& engine, Scene& scene) override;

    // Called by the UI components themselves.
    void registerCanvas(Canvas& canvas);
    void unregisterCanvas(Canvas& canvas);
    void releasePresses(Button& button);

  private:
    struct Press {
        int id = 0;
        Ref<Button> button;
        glm::vec2 position{0};  ///< the pointer's latest screen point
        bool used = false;
    };
    struct Frame {
        ScreenRect rect;
        float scale = 1;
    };
    template <class Visit>
    void walk(Visit&& visit) const;
    template <class Visit>
    void walkObject(GameObject& object, const ScreenRect& parentRect, float scale, const Canvas& canvas,
                    int depth, Visit& visit) const;
    void sortCanvases() const;
    std::optional<Frame> frameOf(const GameObject& object) const;
    std::optional<UiElement> topmostCatcher(glm::vec2 point) const;
    void dispatch(const PointerEvent& event);
    void dropStalePresses();
    Press* findPress(int id);
    void release(Press& press);
    Press* hold(int id, Button& button, glm::vec2 point);
    const std::vector<Button*>& focusCandidates() const;
    void updateFocusAndHover(Engine& engine, Input& input);

    glm::vec2 screenSize_{1280, 720};
    std::vector<Ref<Canvas>> canvases_;
    mutable std::vector<const Canvas*> drawOrder_;
    std::array<Press, kMaxPresses> presses_{};
    Ref<Button> focus_;
    bool focusVisible_ = false;
    bool focusOnNextScreen_ = false;
    Ref<Button> hovered_;
    FocusKeys focusKeys_;
    mutable std::vector<Button*> candidates_;  ///< kept between calls so that looking allocates nothing
};

}  // namespace tv
