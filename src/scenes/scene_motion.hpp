#pragma once
// Shorthand for the motion scenes give their screens: panels that slide in when shown, and
// steering wheels that turn on buttons and loading screens.
#include <glm/vec2.hpp>

#include "platform/ui/color.hpp"
#include "presentation/SlideType.hpp"

namespace tv {

class GameObject;
class Image;
class Scene;
class UI_SlideIn;

/// Menus' panels ease in at these shares of the way left per frame (smooth-step factors 0..1):
/// a quick one for small parts, a slower one for whole screens.
namespace slide {
inline constexpr float kQuick = 0.3f;    ///< about 0.3 s to come to rest at 60 frames a second
inline constexpr float kSteady = 0.24f;  ///< about half a second
inline constexpr float kSlow = 0.2f;     ///< about 0.7 s
}  // namespace slide

/// Makes `object` (a rectangle under a canvas) slide in from `from` each time it is shown.
UI_SlideIn& slideIn(GameObject& object, SlideType from, float smooth);

/// Makes every child of `parent` slide in from `from` together each time `parent` is shown. From
/// the top or the right every child starts one screen away from its place, so they travel as one.
void slideChildrenIn(GameObject& parent, SlideType from, float smooth);

/// A steering wheel of `color`, `diameter` reference pixels, at `anchor` + `position` in `parent`,
/// turning at `degreesPerSecond` (negative: clockwise on screen).
Image& turningWheel(Scene& scene, GameObject& parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                    const Color& color, float degreesPerSecond);

}  // namespace tv
