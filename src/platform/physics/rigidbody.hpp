#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"

namespace tv {

class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
struct BodyProxy;
}  // namespace physics_detail

/// How addForce treats its vector.
enum class ForceMode : uint8_t {
    Force,           ///< newtons: the velocity changes by force / mass × step
    Acceleration,    ///< units per second²: changes by value × step, whatever the mass
    Impulse,         ///< newton-seconds: changes by value / mass at once
    VelocityChange,  ///< units per second: changes by exactly the value at once, whatever the mass
};

/// Axes a body may not move or turn along (world axes). Combine with |.
enum RigidbodyConstraints : uint32_t {
    kConstraintNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// A body moved by the physics world: its object's transform follows the simulation after every
/// step, and a transform written by game code moves the body along (a teleport, velocity kept).
/// Colliders on its object and on descendants (down to the next rigid body) make up its shape.
/// May be added to and removed from an object at any time.
class Rigidbody : public Behaviour<Rigidbody> {
  public:
    static constexpr const char* kTypeName = "Rigidbody";
    static void describe(TypeBuilder<Rigidbody>& t);

    explicit Rigidbody(float mass = 1.0f);
    ~Rigidbody() override;

    /// Mass in kilograms, above 0.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Linear drag per second: each step the velocity loses drag × step of itself (0 none).
    float drag() const { return drag_; }
    void setDrag(float drag);
    /// Angular drag per second, same rule as drag.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// A kinematic body is moved only by its transform and pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    /// Frozen axes (RigidbodyConstraints bits); freezing also stops motion along those axes.
    uint32_t constraints() const { return constraints_; }
    void setConstraints(uint32_t constraints);

    /// Centre of mass in the object's own axes, scene units. Until set, the mean of the colliders' centres.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& local);
    /// Goes back to the centre of mass taken from the colliders.
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;

    /// Linear velocity, world axes, units per second.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    /// Angular velocity, world axes, radians per second.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    /// Velocity of the body at a world point, units per second.
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    /// Pushes the body through its centre of mass; see ForceMode. Forces act in the next physics step.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Pushes the body at a world point (turns it as well).
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// Turns the body; torque in newton-metres (Force) or radians per second (VelocityChange).
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// Moves the body and its object at once, keeping its velocity.
    void teleport(const glm::vec3& position, const glm::quat& rotation);
    bool isSleeping() const;
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    friend struct physics_detail::BodyProxy;
    void pushSettings();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool comSet_ = false;
    uint32_t constraints_ = kConstraintNone;
    glm::vec3 com_{0};
    // Velocity kept while the body is out of the world, so a re-enabled body goes on moving.
    glm::vec3 storedVelocity_{0};
    glm::vec3 storedAngularVelocity_{0};
    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyProxy* proxy_ = nullptr;  ///< owned by the world
};

}  // namespace tv
