#pragma once
#include "platform/physics/collider.hpp"

namespace tv {

/// A box collider, centred on center(), axes along the object's own.
class BoxCollider : public Behaviour<BoxCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "BoxCollider";
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0), bool trigger = false);

    /// Full size along the object's own x, y, z, scene units (before the object's scale).
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

    ColliderShape shape() const override;

  private:
    glm::vec3 size_{1};
};

}  // namespace tv
