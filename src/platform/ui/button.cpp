/*
 * Checks scene bindings as they are added, runs the click handlers, and works out whether a press
 * may reach the button. addBinding looks the operation up in the target's type and stores it with
 * references that notice when an object is gone; click copies each entry, and callBinding rebuilds
 * the argument from it for the target's callOperation. Whether touches are taken depends on the
 * interactable flag, the button's active state and the image that targetImage picks.
 */
#include "platform/ui/button.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/exact_component.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv {

void Button::describe(TypeBuilder<Button>& t) {
    t.property("interactable", &Button::interactable, &Button::setInteractable);
}

Image* Button::targetImage() const {
    // Once an explicit image is destroyed this returns null and does not fall back to the button's
    // own Image; imageHidden is then false, so the button can still take touches.
    if (hasExplicitTarget_)
        return targetImage_.get();
    return exactComponent<Image>(gameObject());
}

void Button::setTargetImage(Image* image) {
    targetImage_ = image;
    hasExplicitTarget_ = image != nullptr;
}

bool Button::imageHidden() const {
    const Image* image = targetImage();
    return image && !image->isActiveAndEnabled();
}

bool Button::takesTouches() const {
    return interactable_ && isActiveAndEnabled() && !imageHidden();
}

bool Button::addBinding(Component& target, std::string_view operation, const Value& argument) {
    const OperationInfo* op = target.type().operation(operation);
    const std::string where = "button '" + gameObject().path() + "': ";
    if (!op) {
        log().error(where + target.type().name() + " has no operation '" + std::string(operation) + "'");
        return false;
    }
    const ValueKind given = kindOf(argument);
    // An operation that takes no argument accepts any given value, which is still stored and
    // passed on at the click.
    if (op->argument != ValueKind::None && !fitsKind(op->argument, given)) {
        log().error(where + "operation '" + std::string(operation) + "' of " + target.type().name() +
                    " takes " + valueKindName(op->argument) + ", not " + valueKindName(given));
        return false;
    }
    Binding binding{&target, std::string(operation), argument, nullptr, nullptr, Binding::Held::Plain};
    // Objects and components are held by reference-with-check: a panel destroyed later arrives as none.
    if (auto* object = std::get_if<GameObject*>(&argument)) {
        binding.objectArgument = *object;
        binding.held = Binding::Held::Object;
        // The raw pointer is dropped here, so callBinding can reach the object only through the
        // checked reference.
        binding.argument = std::monostate{};
    } else if (auto* component = std::get_if<Component*>(&argument)) {
        binding.componentArgument = *component;
        binding.held = Binding::Held::Component;
        binding.argument = std::monostate{};
    }
    bindings_.push_back(std::move(binding));
    return true;
}

void Button::addListener(std::function<void()> handler) {
    if (handler)
        listeners_.push_back(std::move(handler));
}

void Button::removeAllListeners() {
    listeners_.clear();
}

void Button::click() {
    // A handler may add handlers, or even load a scene at once and take this button with it:
    // run what was there when the click began and stop as soon as the button is gone.
    const Ref<Button> self(this);
    const std::size_t bindingCount = bindings_.size();
    const std::size_t listenerCount = listeners_.size();
    // self is tested before bindings_.size(), because the members are gone once a handler has
    // destroyed the button.
    for (std::size_t i = 0; i < bindingCount && self && i < bindings_.size(); ++i) {
        const Binding binding = bindings_[i];
        callBinding(binding);
    }
    // The current size is checked too, since a handler may call removeAllListeners: with three
    // listeners, if the first clears them, the loop ends at i = 1.
    for (std::size_t i = 0; i < listenerCount && self && i < listeners_.size(); ++i) {
        // Runs a copy, because a handler that adds or clears listeners can move or destroy the
        // stored function during its own call.
        const std::function<void()> handler = listeners_[i];
        handler();
    }
}

void Button::callBinding(const Binding& binding) {
    Component* target = binding.target.get();
    if (!target) {
        log().warning("button '" + gameObject().path() + "': the target of '" + binding.operation +
                      "' no longer exists");
        return;
    }
    Value argument = binding.argument;
    if (binding.held == Binding::Held::Object)
        argument = binding.objectArgument.get();
    else if (binding.held == Binding::Held::Component)
        argument = binding.componentArgument.get();
    if (!target->callOperation(binding.operation, argument))
        log().error("button '" + gameObject().path() + "': calling '" + binding.operation + "' on " +
                    target->type().name() + " failed");
}

void Button::onDisable() {
    if (auto* ui = engine().findSubsystem<UiSystem>())
        ui->releasePresses(*this);
}

}  // namespace tv
