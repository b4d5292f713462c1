// The UI's keyboard and gamepad focus, and the mouse's hover.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv {
namespace {

// A step sideways counts this many times a step along the way asked: the focus goes to the
// button most nearly in line, not merely the nearest.
constexpr float kSidewaysCost = 2.0f;

// How far `to` lies from `from` going `direction` (unit), or a negative number when it does not
// lie that way at all.
float distanceThatWay(glm::vec2 from, glm::vec2 to, glm::vec2 direction) {
    const glm::vec2 d = to - from;
    const float along = glm::dot(d, direction);
    if (along < 1.0f)
        return -1;
    const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
    return along + kSidewaysCost * sideways;
}

}  // namespace

bool UiSystem::canFocus(const Button& button) const {
    if (!button.focusable() || !button.takesTouches())
        return false;
    const auto rect = screenRect(button.gameObject());
    return rect && hitTest(rect->center()) == &button;
}

const std::vector<Button*>& UiSystem::focusCandidates() const {
    candidates_.clear();
    // Two passes: the hit test below walks the tree itself.
    forEachElement([this](const UiElement& e) {
        if (e.button && e.button->focusable() && e.button->takesTouches())
            candidates_.push_back(e.button);
    });
    std::erase_if(candidates_, [this](const Button* b) { return !canFocus(*b); });
    return candidates_;
}

bool UiSystem::setFocus(Button* button) {
    if (button && !canFocus(*button))
        return false;
    focus_ = button;
    focusVisible_ = button != nullptr;
    return button != nullptr;
}

bool UiSystem::moveFocus(glm::vec2 direction) {
    const std::vector<Button*>& list = focusCandidates();
    focusVisible_ = true;
    if (list.empty())
        return false;
    Button* current = focus_.get();
    if (!current || std::find(list.begin(), list.end(), current) == list.end()) {
        focus_ = list.front();
        return true;
    }
    if (glm::length(direction) < 1e-6f)
        return false;
    const glm::vec2 way = glm::normalize(direction);
    const glm::vec2 from = screenRect(current->gameObject())->center();
    Button* best = nullptr;
    float bestDistance = 0;
    for (Button* b : list) {
        const float d = distanceThatWay(from, screenRect(b->gameObject())->center(), way);
        if (b != current && d >= 0 && (!best || d < bestDistance)) {
            best = b;
            bestDistance = d;
        }
    }
    if (best)
        focus_ = best;
    return best != nullptr;
}

bool UiSystem::cycleFocus(int step) {
    const std::vector<Button*>& list = focusCandidates();
    focusVisible_ = true;
    if (list.empty() || step == 0)
        return false;
    const auto n = static_cast<int>(list.size());
    const auto at = std::find(list.begin(), list.end(), focus_.get());
    int index = at == list.end() ? (step > 0 ? -1 : 0) : static_cast<int>(at - list.begin());
    index = ((index + step) % n + n) % n;
    focus_ = list[static_cast<std::size_t>(index)];
    return true;
}

void UiSystem::pressFocused() {
    focusVisible_ = true;
    if (findPress(kFocusPointerId))
        return;  // already held
    Button* button = focus_.get();
    if (!button || !canFocus(*button)) {
        const std::vector<Button*>& list = focusCandidates();
        focus_ = list.empty() ? nullptr : list.front();
        button = focus_.get();
    }
    if (button)
        hold(kFocusPointerId, *button, screenRect(button->gameObject())->center());
}

Button* UiSystem::releaseFocused() {
    Press* press = findPress(kFocusPointerId);
    if (!press)
        return nullptr;
    Button* button = press->button.get();
    release(*press);
    if (!button || !button->takesTouches())
        return nullptr;
    button->click();
    return button;
}

void UiSystem::applyFocusCommands(const FocusCommands& c) {
    if (c.move != glm::ivec2(0))
        moveFocus(glm::vec2(c.move));
    if (c.cycle != 0)
        cycleFocus(c.cycle);
    if (c.pressDown)
        pressFocused();
    if (c.pressUp)
        releaseFocused();
}

void UiSystem::updateFocusAndHover(Engine& engine, Input& input) {
    const auto& point = input.hoverPoint();
    hovered_ = point ? hitTest(*point) : nullptr;
    // A focused button hidden or covered since loses the focus; the next key finds another.
    if (Button* button = focus_.get(); button && !canFocus(*button) && !findPress(kFocusPointerId))
        focus_ = nullptr;
    if (focusOnNextScreen_) {
        focusOnNextScreen_ = false;
        const std::vector<Button*>& list = focusCandidates();
        if (!list.empty())
            focus_ = list.front();
    }
    applyFocusCommands(focusKeys_.read(input, engine.time().unscaledDeltaTime));
}

}  // namespace tv
