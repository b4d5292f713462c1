/*
 * Adds speed times frame time to the z turn each frame: 90 over 0.02 s gives 1.8 degrees.
 */
#include "presentation/UIWheelRotation.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tv {

void UIWheelRotation::describe(TypeBuilder<UIWheelRotation>& t) {
    t.field("speed", &UIWheelRotation::speed);
}

void UIWheelRotation::update() {
    transform().rotate({0, 0, speed * time().deltaTime});
}

}  // namespace tv
