#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/physics/collider_shape.hpp"
#include "platform/physics/surface.hpp"

namespace tv {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct WorldImpl;
struct ColliderProxy;
}  // namespace physics_detail

/// Base of every shape that collides or triggers. On an object (or below an object) with a
/// Rigidbody it moves with that body; without one it follows its object's transform each physics
/// step, still collides with bodies and still triggers, so a driver can move a car by writing its
/// position. A trigger collider does not push anything: it reports entry and exit instead.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    /// True for a trigger volume. Changing it re-registers the collider at once.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's own axes, scene units.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    /// What the collider is like to drive on (grip, rolling resistance); wheels on it read it at
    /// their next physics step. Default: dry road.
    const Surface& surface() const { return surface_; }
    void setSurface(const Surface& surface) { surface_ = surface; }

    /// The live rigid body this collider moves with, or nullptr.
    Rigidbody* attachedRigidbody() const;
    /// The object that carries the attached rigid body, or this collider's own object.
    GameObject& bodyObject() const;
    /// True while the collider is part of the physics world.
    bool registered() const { return proxy_ != nullptr; }

    /// The shape in the object's own space; subclasses describe themselves.
    virtual ColliderShape shape() const = 0;

    void onEnable() override;
    void onDisable() override;

  protected:
    /// Rebuilds the physics shape after a size change.
    void refresh();

  private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    friend struct physics_detail::ColliderProxy;
    bool isTrigger_ = false;
    glm::vec3 center_{0};
    Surface surface_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderProxy* proxy_ = nullptr;  ///< owned by the world
};

}  // namespace tv
