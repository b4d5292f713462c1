#pragma once
#include "platform/physics/collider.hpp"

namespace tv {

/// A sphere collider around center().
class SphereCollider : public Behaviour<SphereCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "SphereCollider";
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0), bool trigger = false);

    /// Radius in scene units (before the object's largest scale).
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace tv
