/*
 * Exposes a scene label's text and size as properties and reads its position from the object's
 * transform.
 */
#include "platform/ui/text_label_3d.hpp"

#include <cmath>

#include "platform/core/transform.hpp"

namespace tv {

void TextLabel3D::describe(TypeBuilder<TextLabel3D>& t) {
    t.property("text", &TextLabel3D::text, &TextLabel3D::setText)
        .property("size", &TextLabel3D::size, &TextLabel3D::setSize);
}

void TextLabel3D::setSize(float size) {
    // Other sizes are ignored and the previous one stays.
    if (std::isfinite(size) && size > 0)
        size_ = size;
}

glm::vec3 TextLabel3D::worldPosition() const {
    return transform().position();
}

}  // namespace tv
