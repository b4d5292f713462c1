/*
 * Holds a capsule's dimensions, normalised on the way in, and describes them through shape().
 */
#include "platform/physics/capsule_collider.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

CapsuleCollider::CapsuleCollider(float radius, float height, int axis, const glm::vec3& center,
                                 bool trigger) {
    radius_ = std::fabs(radius);
    // Needs radius_ set first: radius 0.5 with height 0.6 gives height 1, two caps and no
    // cylinder.
    height_ = std::max(std::fabs(height), 2 * radius_);
    axis_ = std::clamp(axis, 0, 2);
    setCenter(center);
    setIsTrigger(trigger);
}

void CapsuleCollider::setDimensions(float radius, float height, int axis) {
    radius_ = std::fabs(radius);
    height_ = std::max(std::fabs(height), 2 * radius_);
    axis_ = std::clamp(axis, 0, 2);
    // Comes last, so the rebuild sees all three new values.
    refresh();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.axis = axis_;
    return s;
}

}  // namespace tv
