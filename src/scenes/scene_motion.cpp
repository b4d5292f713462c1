/*
 * Attaches motion components to interface objects and sets their speeds; the components do the
 * moving afterwards.
 */
#include "scenes/scene_motion.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/image.hpp"
#include "presentation/UIWheelRotation.hpp"
#include "presentation/UI_SlideIn.hpp"
#include "scenes/menu_widgets.hpp"

namespace tv {

UI_SlideIn& slideIn(GameObject& object, SlideType from, float smooth) {
    UI_SlideIn& slide = object.addComponent<UI_SlideIn>();
    slide.slideType = from;
    slide.smooth = smooth;
    return slide;
}

void slideChildrenIn(GameObject& parent, SlideType from, float smooth) {
    // Covers only the direct children present now, so call this after the panel is filled; a child
    // added later gets no slide.
    for (GameObject* child : parent.children())
        slideIn(*child, from, smooth);
}

Image& turningWheel(Scene& scene, GameObject& parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                    const Color& color, float degreesPerSecond) {
    Image& wheel =
        menu::icon(scene, parent, "Wheel", "steering_wheel", anchor, position, {diameter, diameter}, color);
    // The spin sits on the picture's own object, so whatever is parented to the wheel turns with
    // it.
    wheel.gameObject().addComponent<UIWheelRotation>().speed = degreesPerSecond;
    return wheel;
}

}  // namespace tv
