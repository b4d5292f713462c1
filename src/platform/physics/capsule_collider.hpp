#pragma once
#include "platform/physics/collider.hpp"

namespace tv {

/// A capsule collider: a cylinder with round caps along one of the object's axes.
class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    CapsuleCollider() = default;
    /// `axis` 0 x, 1 y, 2 z; `height` includes both caps and is at least 2 × radius.
    CapsuleCollider(float radius, float height, int axis = 1, const glm::vec3& center = glm::vec3(0),
                    bool trigger = false);

    float radius() const { return radius_; }  ///< scene units
    float height() const { return height_; }  ///< scene units, caps included
    int axis() const { return axis_; }        ///< 0 x, 1 y, 2 z
    void setDimensions(float radius, float height, int axis);

    ColliderShape shape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

}  // namespace tv
