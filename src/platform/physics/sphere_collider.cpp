/*
 * Describes a sphere by its centre and a radius whose sign is dropped on every way in, so shape()
 * reports none below zero.
 */
#include "platform/physics/sphere_collider.hpp"

#include <cmath>

namespace tv {

SphereCollider::SphereCollider(float radius, const glm::vec3& center, bool trigger)
    : radius_(std::fabs(radius)) {
    setCenter(center);
    setIsTrigger(trigger);
}

void SphereCollider::setRadius(float radius) {
    // A radius of -2 is stored as 2.
    radius_ = std::fabs(radius);
    refresh();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

}  // namespace tv
