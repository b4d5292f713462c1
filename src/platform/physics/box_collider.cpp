#include "platform/physics/box_collider.hpp"

#include <glm/common.hpp>

namespace tv {

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center, bool trigger)
    : size_(glm::abs(size)) {
    // Set before the collider wakes, so nothing is registered twice.
    setCenter(center);
    setIsTrigger(trigger);
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    refresh();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

}  // namespace tv
