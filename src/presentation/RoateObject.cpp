/*
 * Adds a small z turn each frame, scaled by frame time: at speed 10 a 0.02 s frame gives -0.2
 * degrees.
 */
#include "presentation/RoateObject.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tv {

void RoateObject::describe(TypeBuilder<RoateObject>& t) {
    t.field("RotationSpeed", &RoateObject::RotationSpeed);
}

void RoateObject::update() {
    transform().rotate({0, 0, -static_cast<float>(RotationSpeed) * time().deltaTime});
}

}  // namespace tv
