#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/screen_rect.hpp"

namespace tv {

/// The rectangle of a UI object relative to its parent's rectangle.
///
/// Anchors are fractions of the parent's rectangle (0 = left / bottom edge, 1 = right / top edge).
/// With anchorMin == anchorMax the rectangle has a fixed size (sizeDelta) and sits at
/// anchoredPosition from the anchor; with anchors apart it stretches with the parent, sizeDelta
/// then being what it adds to the anchored span. The pivot (fractions of the object's own
/// rectangle) is the point that anchoredPosition places and that rotation and scale turn about.
/// Positions and sizes are in the canvas's reference pixels, y up; the canvas scale turns them
/// into screen pixels. An object without a RectTransform under a canvas takes its parent's rectangle.
class RectTransform final : public Behaviour<RectTransform> {
  public:
    static constexpr const char* kTypeName = "RectTransform";
    static void describe(TypeBuilder<RectTransform>& t);

    /// Lower-left anchor, fractions of the parent's rectangle, usually 0..1. Default (0.5, 0.5).
    glm::vec2 anchorMin() const { return anchorMin_; }
    RectTransform& setAnchorMin(glm::vec2 anchor);
    /// Upper-right anchor, fractions of the parent's rectangle, usually 0..1. Default (0.5, 0.5).
    glm::vec2 anchorMax() const { return anchorMax_; }
    RectTransform& setAnchorMax(glm::vec2 anchor);
    RectTransform& setAnchors(glm::vec2 min, glm::vec2 max);
    /// Fractions of the own rectangle, (0, 0) bottom-left .. (1, 1) top-right. Default (0.5, 0.5).
    glm::vec2 pivot() const { return pivot_; }
    RectTransform& setPivot(glm::vec2 pivot);
    /// Pivot's offset from the anchors' reference point, reference pixels.
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    RectTransform& setAnchoredPosition(glm::vec2 position);
    /// Size added to the span between the anchors, reference pixels (the size itself when the
    /// anchors meet). Default 100 x 100.
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    RectTransform& setSizeDelta(glm::vec2 size);

    /// Lower-left corner's offset from the lower-left anchor, reference pixels.
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    RectTransform& setOffsetMin(glm::vec2 offset);
    /// Upper-right corner's offset from the upper-right anchor, reference pixels.
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }
    RectTransform& setOffsetMax(glm::vec2 offset);

    /// A fixed-size rectangle of `size` reference pixels whose pivot sits `position` away from a
    /// single anchor point (fractions of the parent).
    RectTransform& place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    /// Fills the parent, inset by `insetMin` at the bottom-left and `insetMax` at the top-right
    /// (reference pixels, positive inward).
    RectTransform& stretch(glm::vec2 insetMin = glm::vec2(0), glm::vec2 insetMax = glm::vec2(0));

    /// This rectangle in screen pixels, given the parent's rectangle in screen pixels and the
    /// canvas's screen pixels per reference pixel.
    ScreenRect layout(const ScreenRect& parent, float scale) const;

  private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0};
    glm::vec2 sizeDelta_{100};
};

}  // namespace tv
