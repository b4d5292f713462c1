/*
 * Registers the blur amount as a named field of the component.
 */
#include "platform/render/motion_blur.hpp"

namespace tv {

void MotionBlur::describe(TypeBuilder<MotionBlur>& t) {
    t.field("blurAmount", &MotionBlur::blurAmount);
}

}  // namespace tv
