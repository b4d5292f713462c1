#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/value.hpp"

namespace tv {

class GameObject;
class Image;

/// A pressable area. Pressing starts while a pointer goes down on it and lasts until that pointer
/// lifts (a finger that slides off keeps holding it, as a pedal should); a click happens when the
/// pointer lifts over the same button.
///
/// On a click the handlers run in this order: first the bindings set up by scene content (a
/// target component, an operation name and an optional argument, called through the target's
/// operation table), in the order they were added; then the handlers added by code, in the order
/// they were added. A handler added during a click runs from the next click on.
///
/// The button shows itself through its target image (by default the Image on its own object).
/// While that image is switched off the button and everything below it neither shows nor takes
/// touches; a button that is not interactable or is switched off still shows and still blocks
/// touches to what lies under it, but does nothing.
class Button final : public Behaviour<Button> {
  public:
    static constexpr const char* kTypeName = "Button";
    static void describe(TypeBuilder<Button>& t);

    /// Whether the button reacts at all. Default on.
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    /// The image that shows the button: the one set here, else the Image on its own object, else none.
    Image* targetImage() const;
    /// Sets the image that shows the button (nullptr: back to the Image on its own object).
    void setTargetImage(Image* image);
    /// True while the target image exists and is switched off (or its object hidden): the button
    /// is then invisible and untouchable.
    bool imageHidden() const;
    /// True when a press would reach it: active, enabled, interactable and not image-hidden.
    bool takesTouches() const;

    /// Adds a scene binding: on click, call `operation` on `target` with `argument` (none, int,
    /// float, bool, string, object or component). False, with an error in the log, when the target has no
    /// such operation or the argument does not fit it; the binding is then not added.
    bool addBinding(Component& target, std::string_view operation, const Value& argument = {});
    /// Adds a code handler, run after every binding on each click.
    void addListener(std::function<void()> handler);
    /// Drops the code handlers (scene bindings stay).
    void removeAllListeners();
    std::size_t bindingCount() const { return bindings_.size(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    /// Runs the click handlers now, whatever the button's state (the UI checks that before).
    void click();

    /// Whether the keyboard and gamepad focus stops on it. Default on; controls that keys work
    /// directly (a pedal under the arrow keys) switch it off.
    bool focusable() const { return focusable_; }
    void setFocusable(bool focusable) { focusable_ = focusable; }

    /// Shows the button as held though no pointer holds it: another device is doing what it
    /// does (a key pressing the gas while the gas pedal is on screen). Changes nothing else.
    void setShownHeld(bool held) { shownHeld_ = held; }
    /// True while it is held by a pointer or the focus, or shown held.
    bool looksHeld() const { return isPressed() || (shownHeld_ && isActiveAndEnabled()); }

    /// True while at least one pointer (or the focus's press key) holds the button and it still
    /// takes touches.
    bool isPressed() const { return pressCount_ > 0 && takesTouches(); }
    /// Pointers holding it now.
    int pressCount() const { return pressCount_; }

    void onDisable() override;

  private:
    friend class UiSystem;
    struct Binding {
        Ref<Component> target;
        std::string operation;
        Value argument;                    ///< the argument, except an object or component one
        Ref<GameObject> objectArgument;    ///< an object argument, held so that it can be seen to go
        Ref<Component> componentArgument;  ///< likewise a component argument
        enum class Held { Plain, Object, Component } held = Held::Plain;
    };
    void callBinding(const Binding& binding);

    bool interactable_ = true;
    bool focusable_ = true;
    bool shownHeld_ = false;
    Ref<Image> targetImage_;
    bool hasExplicitTarget_ = false;
    std::vector<Binding> bindings_;
    std::vector<std::function<void()>> listeners_;
    int pressCount_ = 0;
};

}  // namespace tv
