/*
 * Stores a rectangle as anchors, pivot, position and size, and turns them into screen pixels on
 * request. The offsets of the two corners are not stored: they are derived from position, size and
 * pivot, so their setters solve back for position and size. The setters return the object for
 * chaining and keep the old number on an axis where the new one is not finite.
 */
#include "platform/ui/rect_transform.hpp"

#include <cmath>

namespace tv {
namespace {

// Broken numbers from scene data or arithmetic would spread to every rectangle below.
glm::vec2 finiteOr(glm::vec2 v, glm::vec2 fallback) {
    // Each axis falls back on its own, so a bad x does not discard a good y.
    return {std::isfinite(v.x) ? v.x : fallback.x, std::isfinite(v.y) ? v.y : fallback.y};
}

template <class Get, class Set>
auto axisProperty(Get get, Set set, int axis) {
    return std::pair{[get, axis](const RectTransform& r) { return (r.*get)()[axis]; },
                     [get, set, axis](RectTransform& r, float v) {
                         // Reads both axes, replaces one and writes through the setter, so the
                         // other axis survives and the finite check still applies.
                         glm::vec2 value = (r.*get)();
                         value[axis] = v;
                         (r.*set)(value);
                     }};
}

}  // namespace

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    auto add = [&t](const char* name, auto accessors) {
        t.property(name, accessors.first, accessors.second);
    };
    add("anchoredPositionX",
        axisProperty(&RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition, 0));
    add("anchoredPositionY",
        axisProperty(&RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition, 1));
    add("sizeDeltaX", axisProperty(&RectTransform::sizeDelta, &RectTransform::setSizeDelta, 0));
    add("sizeDeltaY", axisProperty(&RectTransform::sizeDelta, &RectTransform::setSizeDelta, 1));
}

RectTransform& RectTransform::setAnchorMin(glm::vec2 anchor) {
    anchorMin_ = finiteOr(anchor, anchorMin_);
    return *this;
}

RectTransform& RectTransform::setAnchorMax(glm::vec2 anchor) {
    anchorMax_ = finiteOr(anchor, anchorMax_);
    return *this;
}

RectTransform& RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    return setAnchorMin(min).setAnchorMax(max);
}

RectTransform& RectTransform::setPivot(glm::vec2 pivot) {
    pivot_ = finiteOr(pivot, pivot_);
    return *this;
}

RectTransform& RectTransform::setAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = finiteOr(position, anchoredPosition_);
    return *this;
}

RectTransform& RectTransform::setSizeDelta(glm::vec2 size) {
    sizeDelta_ = finiteOr(size, sizeDelta_);
    return *this;
}

RectTransform& RectTransform::setOffsetMin(glm::vec2 offset) {
    // Moves the lower-left corner and keeps the upper-right one where it is.
    offset = finiteOr(offset, offsetMin());
    const glm::vec2 change = offset - offsetMin();
    // With pivot 0.5, size 100 and position 0 the corners are at -50 and 50. Moving the lower one
    // to -30 is a change of 20: size 80, position 10, and the upper corner stays at 10 + 40 = 50.
    sizeDelta_ -= change;
    anchoredPosition_ += change * (glm::vec2(1) - pivot_);
    return *this;
}

RectTransform& RectTransform::setOffsetMax(glm::vec2 offset) {
    offset = finiteOr(offset, offsetMax());
    const glm::vec2 change = offset - offsetMax();
    sizeDelta_ += change;
    // The position moves by the pivot's share of the growth, which cancels out in offsetMin() and
    // so holds the lower-left corner still.
    anchoredPosition_ += change * pivot_;
    return *this;
}

RectTransform& RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return setAnchors(anchor, anchor).setAnchoredPosition(position).setSizeDelta(size);
}

RectTransform& RectTransform::stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    setAnchors(glm::vec2(0), glm::vec2(1));
    setOffsetMin(insetMin);
    // Offsets point up and right, so an inward inset of 10 at the top right is an offset of -10.
    return setOffsetMax(-insetMax);
}

ScreenRect RectTransform::layout(const ScreenRect& parent, float scale) const {
    const glm::vec2 parentSize = parent.size();
    const glm::vec2 lowAnchor = parent.min + anchorMin_ * parentSize;
    const glm::vec2 highAnchor = parent.min + anchorMax_ * parentSize;
    // The anchors already come out in screen pixels through the parent, so only the offsets are
    // scaled. In a parent 1000 wide from 0, anchors 0.5, offsets -50 and 50 and scale 2 give 400
    // to 600.
    return {lowAnchor + offsetMin() * scale, highAnchor + offsetMax() * scale};
}

}  // namespace tv
