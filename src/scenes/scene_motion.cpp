#include "scenes/scene_motion.hpp"

#include "platform/core/game_object.hpp"
#include "presentation/UI_SlideIn.hpp"

namespace tv {

UI_SlideIn& slideIn(GameObject& object, SlideType from, float smooth) {
    UI_SlideIn& slide = object.addComponent<UI_SlideIn>();
    slide.slideType = from;
    slide.smooth = smooth;
    return slide;
}

void slideChildrenIn(GameObject& parent, SlideType from, float smooth) {
    for (GameObject* child : parent.children())
        slideIn(*child, from, smooth);
}

}  // namespace tv
