#pragma once
#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/SlideType.hpp"

namespace tv {

/// A panel that slides in from a screen edge whenever it is shown. Shown, it jumps off-screen on
/// its slide axis and then closes in on its laid-out place each frame by the same share of the
/// way left: f = 3s² − 2s³ of it, s being `smooth` (0..1). The share is per frame, not per second,
/// so the slide also runs while the game is frozen behind a result panel. CloseWindow sends a
/// panel of a vertical type up over the top edge.
class UI_SlideIn : public Behaviour<UI_SlideIn> {
  public:
    static constexpr const char* kTypeName = "UI_SlideIn";
    static void describe(TypeBuilder<UI_SlideIn>& t);

    void awake() override;
    void onEnable() override;
    void update() override;

    /// Puts the panel off-screen beyond its edge, aimed at its laid-out place p: y = −H − p.y
    /// from the bottom, H + p.y from the top, x = −W − p.x from the left, W + p.x from the right
    /// (W × H the window in the panel's reference pixels).
    void OpenWindow();
    /// Aims the panel at 1.25 screen heights up: a vertical panel slides out over the top edge.
    void CloseWindow();
    /// Ends any slide at once: the panel stands at the place the scene laid it out at (for tools
    /// that read the layout, never called in play).
    void restAtLayout();

    /// The share of the remaining way covered each frame, 3s² − 2s³ for s = `smooth` within 0..1.
    static float easing(float smooth);

    /// Where the panel is aimed, x and y (reference pixels of its anchored position).
    glm::vec2 target() const { return targetPosition; }
    /// Where the panel is now, x and y (reference pixels of its anchored position).
    glm::vec2 current() const { return currentPosition; }
    float targetX() const { return targetPosition.x; }
    float targetY() const { return targetPosition.y; }
    float currentX() const { return currentPosition.x; }
    float currentY() const { return currentPosition.y; }

    SlideType slideType = SlideType::FromBottom;  ///< the edge it comes in from
    float smooth = 0;                             ///< easing factor per frame; 0 stays put, 1 jumps

  private:
    /// The window's size in the panel's own reference pixels (the units of its position).
    glm::vec2 screenSize() const;
    bool vertical() const { return slideType == SlideType::FromBottom || slideType == SlideType::FromTop; }

    Ref<RectTransform> rect;
    glm::vec2 laidOut{0};  ///< the place the scene laid it out at
    glm::vec2 targetPosition{0};
    glm::vec2 currentPosition{0};
};

}  // namespace tv
