/*
 * Lays out canvas trees, walks them in drawing order and turns pointer events into held buttons
 * and clicks. Rectangles are worked out two ways: frameOf climbs from one object to its canvas,
 * while walk goes down from the root canvases and passes each rectangle on to the children. Hit
 * testing is such a walk keeping the last catcher, followed by a climb to the nearest button. Held
 * pointers live in presses_, a fixed set of slots filled by hold and emptied by release, which
 * also keep the button's pressCount_ in step. At the start of a frame stale presses go first, then
 * queued pointer events, then focus and hover.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/exact_component.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace tv {
namespace {

int depthOf(const GameObject* object) {
    int depth = 0;
    for (; object->parent(); object = object->parent())
        ++depth;
    return depth;
}

// True when `a` comes before `b` in hierarchy order (depth first, a parent before its children).
bool hierarchyBefore(const GameObject& a, const GameObject& b) {
    const GameObject* x = &a;
    const GameObject* y = &b;
    int dx = depthOf(x);
    int dy = depthOf(y);
    // Lift the deeper object to the other's level. Meeting the other on the way means it is an
    // ancestor, and an ancestor comes first.
    for (; dx > dy; --dx) {
        x = x->parent();
        if (x == y)
            return false;
    }
    for (; dy > dx; --dy) {
        y = y->parent();
        if (y == x)
            return true;
    }
    // Still equal here only when both arguments are the same object; false keeps the ordering
    // strict.
    if (x == y)
        return false;
    // Both are now at the same depth, so they climb in step until they are siblings. In separate
    // trees both parents become null on the same step, and the two top-level objects are compared.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->siblingIndex() < y->siblingIndex();
}

bool drawsBefore(const Canvas* a, const Canvas* b) {
    if (a->sortOrder() != b->sortOrder())
        return a->sortOrder() < b->sortOrder();
    return hierarchyBefore(a->gameObject(), b->gameObject());
}

// A canvas below another canvas is part of that canvas's tree, not a root of its own.
bool isNested(const Canvas& canvas) {
    // The search starts at the parent so that the canvas cannot find itself.
    const GameObject* parent = canvas.gameObject().parent();
    return parent && parent->getComponentInParent<Canvas>() != nullptr;
}

// The UI components of one object, found in a single pass over its components.
struct Parts {
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
};

// Types are matched by TypeInfo address, so a class derived from one of these is not picked up,
// and the exact match is what makes the static_casts valid. With duplicates the first component of
// a type wins.
Parts partsOf(const GameObject& object) {
    static const TypeInfo* const rectType = &RectTransform::staticType();
    static const TypeInfo* const imageType = &Image::staticType();
    static const TypeInfo* const textType = &Text::staticType();
    static const TypeInfo* const buttonType = &Button::staticType();
    Parts parts;
    for (const auto& component : object.components()) {
        const TypeInfo* type = &component->type();
        Component* c = component.get();
        if (type == rectType && !parts.rect)
            parts.rect = static_cast<RectTransform*>(c);
        else if (type == imageType && !parts.image)
            parts.image = static_cast<Image*>(c);
        else if (type == textType && !parts.text)
            parts.text = static_cast<Text*>(c);
        else if (type == buttonType && !parts.button)
            parts.button = static_cast<Button*>(c);
    }
    return parts;
}

// A button whose target image sits on a child does not catch by its own rectangle: the child's
// image catches the point, and hitTest then climbs from the child to the button.
bool catchesTouches(const UiElement& element) {
    if (element.image && element.image->isActiveAndEnabled() && element.image->raycastTarget())
        return true;
    // A button drawn by nothing still needs somewhere to be pressed: its own rectangle.
    return element.button && !element.button->targetImage();
}

ScreenRect wholeScreen(glm::vec2 size) {
    return {glm::vec2(0), size};
}

}  // namespace

UiSystem::UiSystem(Engine& engine) {
    canvases_.reserve(8);
    drawOrder_.reserve(8);
    for (const auto& object : engine.scene().objects())
        if (object)
            if (Canvas* canvas = exactComponent<Canvas>(*object); canvas && canvas->isActiveAndEnabled())
                registerCanvas(*canvas);
}

void UiSystem::setScreenSize(int width, int height) {
    // A window reporting 0 x 0 becomes 1 x 1, so layout and canvas scaling never start from a zero
    // side.
    screenSize_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

// ---- layout ----------------------------------------------------------------------------------

std::optional<UiSystem::Frame> UiSystem::frameOf(const GameObject& object) const {
    // Ancestors are resolved first, so the outermost canvas sets the screen rectangle and the
    // scale. A canvas further down is laid out like an ordinary object.
    if (const GameObject* parent = object.parent())
        if (auto parentFrame = frameOf(*parent)) {
            if (const RectTransform* rect = exactComponent<RectTransform>(object))
                return Frame{rect->layout(parentFrame->rect, parentFrame->scale), parentFrame->scale};
            return parentFrame;
        }
    // Reached only when nothing above supplied a frame. The root canvas fills the whole screen,
    // and a RectTransform on its own object is not consulted.
    if (const Canvas* canvas = exactComponent<Canvas>(object))
        return Frame{wholeScreen(screenSize_), canvas->scaleFor(screenSize_)};
    return std::nullopt;
}

std::optional<ScreenRect> UiSystem::screenRect(const GameObject& object) const {
    if (auto frame = frameOf(object))
        return frame->rect;
    return std::nullopt;
}

std::optional<float> UiSystem::canvasScale(const GameObject& object) const {
    if (auto frame = frameOf(object))
        return frame->scale;
    return std::nullopt;
}

// ---- drawing order ---------------------------------------------------------------------------

void UiSystem::registerCanvas(Canvas& canvas) {
    // Registering twice must change nothing: a second entry would make walk visit the whole tree
    // twice.
    for (const auto& known : canvases_)
        if (known.get() == &canvas)
            return;
    canvases_.emplace_back(&canvas);
}

void UiSystem::unregisterCanvas(Canvas& canvas) {
    std::erase_if(canvases_,
                  [&canvas](const Ref<Canvas>& known) { return !known || known.get() == &canvas; });
}

// Runs at the start of every walk, so changes of sort order, enabled state or parentage count at
// once. The raw pointers in drawOrder_ are meant for that walk alone.
void UiSystem::sortCanvases() const {
    drawOrder_.clear();
    for (const auto& ref : canvases_)
        if (const Canvas* canvas = ref.get(); canvas && canvas->isActiveAndEnabled() && !isNested(*canvas))
            drawOrder_.push_back(canvas);
    // A handful of canvases at most: an insertion sort keeps equal ones in order and never allocates.
    for (std::size_t i = 1; i < drawOrder_.size(); ++i)
        for (std::size_t j = i; j > 0 && drawsBefore(drawOrder_[j], drawOrder_[j - 1]); --j)
            std::swap(drawOrder_[j], drawOrder_[j - 1]);
}

// All walks share drawOrder_, so a visitor must not start another one, for instance through
// hitTest: the list would be cleared under this loop. Collect first and test afterwards, as
// focusCandidates does.
template <class Visit>
void UiSystem::walk(Visit&& visit) const {
    sortCanvases();
    for (const Canvas* canvas : drawOrder_) {
        GameObject& root = canvas->gameObject();
        const ScreenRect screen = wholeScreen(screenSize_);
        const float scale = canvas->scaleFor(screenSize_);
        const Parts parts = partsOf(root);
        visit(UiElement{&root, canvas, screen, scale, 0, parts.image, parts.text, parts.button});
        for (GameObject* child : root.children())
            walkObject(*child, screen, scale, *canvas, 1, visit);
    }
}

template <class Visit>
void UiSystem::walkObject(GameObject& object, const ScreenRect& parentRect, float scale, const Canvas& canvas,
                          int depth, Visit& visit) const {
    // activeSelf is enough because the walk only arrives through active parents, starting from an
    // active canvas.
    if (!object.activeSelf() || object.destroyPending())
        return;
    const Parts parts = partsOf(object);
    if (parts.button && parts.button->imageHidden())
        return;
    // An object without a RectTransform passes its parent's rectangle through unchanged, so plain
    // grouping objects do not disturb the layout below them.
    const ScreenRect rect = parts.rect ? parts.rect->layout(parentRect, scale) : parentRect;
    visit(UiElement{&object, &canvas, rect, scale, depth, parts.image, parts.text, parts.button});
    for (GameObject* child : object.children())
        walkObject(*child, rect, scale, canvas, depth + 1, visit);
}

void UiSystem::forEachElement(const std::function<void(const UiElement&)>& visit) const {
    walk([&visit](const UiElement& element) { visit(element); });
}

// ---- hit testing -----------------------------------------------------------------------------

std::optional<UiElement> UiSystem::topmostCatcher(glm::vec2 point) const {
    std::optional<UiElement> top;
    walk([&top, point](const UiElement& element) {
        // Later elements draw over earlier ones, so the last catcher under the point wins.
        if (element.rect.contains(point) && catchesTouches(element))
            top = element;
    });
    return top;
}

GameObject* UiSystem::topmostAt(glm::vec2 point) const {
    const auto top = topmostCatcher(point);
    return top ? top->object : nullptr;
}

Button* UiSystem::hitTest(glm::vec2 point) const {
    const auto top = topmostCatcher(point);
    if (!top)
        return nullptr;
    const GameObject* root = &top->canvas->gameObject();
    // The button is looked for before the root check, so one on the canvas's own object still
    // counts. The first button met settles the answer, even when it refuses touches; the climb
    // does not go on to an outer one.
    for (const GameObject* object = top->object; object; object = object->parent()) {
        if (Button* button = exactComponent<Button>(*object))
            return button->takesTouches() ? button : nullptr;
        if (object == root)
            break;
    }
    return nullptr;
}

// ---- presses ---------------------------------------------------------------------------------

UiSystem::Press* UiSystem::findPress(int id) {
    // The used test matters: an empty slot has id 0 and would otherwise match a real pointer 0.
    for (Press& press : presses_)
        if (press.used && press.id == id)
            return &press;
    return nullptr;
}

// Emptying the slot also clears its button reference, so a caller that still needs the button must
// read it first, as pointerUp does.
void UiSystem::release(Press& press) {
    if (Button* button = press.button.get())
        button->pressCount_ = std::max(0, button->pressCount_ - 1);
    press = Press{};
}

Button* UiSystem::heldBy(int id) const {
    for (const Press& press : presses_)
        if (press.used && press.id == id)
            return press.button.get();
    return nullptr;
}

// pressCount_ counts pointers, not presses in time: two fingers on one button make 2, and lifting
// one leaves it held at 1. With all kMaxPresses slots taken, nothing is changed and nullptr comes
// back.
UiSystem::Press* UiSystem::hold(int id, Button& button, glm::vec2 point) {
    auto free = std::find_if(presses_.begin(), presses_.end(), [](const Press& p) { return !p.used; });
    if (free == presses_.end())
        return nullptr;
    *free = Press{id, &button, point, true};
    ++button.pressCount_;
    return &*free;
}

Button* UiSystem::pointerDown(int id, glm::vec2 point) {
    // A second Down without an Up in between lets go of the old button first. This keeps one slot
    // per id; otherwise findPress would see only the first and the other button would stay held.
    if (Press* stale = findPress(id))
        release(*stale);
    Button* button = hitTest(point);
    if (!button)
        return nullptr;
    return hold(id, *button, point) ? button : nullptr;
}

void UiSystem::pointerMove(int id, glm::vec2 point) {
    if (Press* press = findPress(id))
        press->position = point;
}

std::optional<glm::vec2> UiSystem::holdPosition(const Button& button) const {
    // First means lowest slot, not earliest press. If slot 0 is freed while slot 1 still holds the
    // button, a new finger on it takes slot 0 and its position is returned from then on.
    for (const Press& press : presses_)
        if (press.used && press.button.get() == &button)
            return press.position;
    return std::nullopt;
}

Button* UiSystem::pointerUp(int id, glm::vec2 point) {
    Press* press = findPress(id);
    if (!press)
        return nullptr;
    Button* button = press->button.get();
    release(*press);
    // A finger that slid off the button, or a button covered since the press, gives no click.
    if (!button || !button->takesTouches() || hitTest(point) != button)
        return nullptr;
    // The click comes last, when the press is already released, so a handler sees the button up
    // and the slot free.
    button->click();
    return button;
}

void UiSystem::cancelPointer(int id) {
    if (Press* press = findPress(id))
        release(*press);
}

void UiSystem::cancelAllPointers() {
    for (Press& press : presses_)
        if (press.used)
            release(press);
}

// Empties the slots directly and sets the count to zero in one go. A later pointerUp for those ids
// finds no press and clicks nothing.
void UiSystem::releasePresses(Button& button) {
    for (Press& press : presses_)
        if (press.used && press.button.get() == &button)
            press = Press{};
    button.pressCount_ = 0;
}

Button* UiSystem::tap(glm::vec2 point) {
    if (!pointerDown(kTapPointerId, point))
        return nullptr;
    return pointerUp(kTapPointerId, point);
}

Button* UiSystem::tap(const GameObject& target) {
    const auto rect = screenRect(target);
    return rect ? tap(rect->center()) : nullptr;
}

// ---- frame -----------------------------------------------------------------------------------

void UiSystem::dropStalePresses() {
    // A button hidden, switched off or made non-interactable while held lets go of its pointers;
    // touching it again needs a new press.
    for (Press& press : presses_) {
        if (!press.used)
            continue;
        const Button* button = press.button.get();
        // The empty-reference case frees slots whose button no longer exists, which would
        // otherwise stay taken until their pointer lifted.
        if (!button || !button->takesTouches())
            release(press);
    }
}

void UiSystem::dispatch(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEventKind::Down:
            pointerDown(event.id, event.position);
            break;
        case PointerEventKind::Up:
            pointerUp(event.id, event.position);
            break;
        case PointerEventKind::Cancel:
            cancelPointer(event.id);
            break;
        case PointerEventKind::Move:
            pointerMove(event.id, event.position);
            break;
    }
}

void UiSystem::onFrameBegin(Engine& engine) {
    // Done before the Input check because presses can also come from direct calls such as
    // pointerDown, with no Input subsystem present.
    dropStalePresses();
    Input* input = engine.findSubsystem<Input>();
    if (!input)
        return;
    input->beginFrame(engine.time().frameCount);
    for (const PointerEvent& event : input->pointerEvents()) {
        // A touch or a click means the player has gone back to pointing.
        if (event.kind == PointerEventKind::Down)
            focusVisible_ = false;
        dispatch(event);
    }
    // Follows the events so that hover and focus reflect what click handlers just changed, and so
    // that a key used in the same frame as a touch can show the focus again.
    updateFocusAndHover(engine, *input);
}

void UiSystem::onSceneUnloading(Engine&, Scene&) {
    // A finger held across the scene change is forgotten here, so lifting it in the next scene
    // clicks nothing.
    for (Press& press : presses_)
        press = Press{};
    canvases_.clear();
    focus_ = nullptr;
    hovered_ = nullptr;
    // A player on the keys finds the next screen's first button focused.
    focusOnNextScreen_ = focusVisible_;
}

}  // namespace tv
