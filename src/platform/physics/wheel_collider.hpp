#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/physics/surface.hpp"

namespace tv {

class Collider;
class PhysicsWorld;
namespace physics_detail {
struct WorldImpl;
}
class Rigidbody;

/// Where a wheel touches the ground.
struct WheelHit {
    glm::vec3 point{0};               ///< world contact point
    glm::vec3 normal{0};              ///< ground normal
    float suspensionCompression = 0;  ///< 0 fully extended .. 1 fully compressed
    float force = 0;                  ///< newtons the suspension pushes with, >= 0 (the wheel's load)
    Surface surface;                  ///< the ground's surface
};

/// A wheel of the rigid body above it: a suspension ray cast down from the wheel's object, a
/// spring and damper, a tyre with grip, and motor, brake and steering. The wheel's object marks
/// the wheel's centre with the spring at its natural length; the suspension travels
/// suspensionDistance up and down from there. Values take effect at the next physics step.
class WheelCollider : public Behaviour<WheelCollider> {
  public:
    static constexpr const char* kTypeName = "WheelCollider";
    static void describe(TypeBuilder<WheelCollider>& t);

    WheelCollider() = default;
    /// radius in scene units; suspension travel in scene units.
    explicit WheelCollider(float radius, float suspensionDistance = 0.2f);
    ~WheelCollider() override;

    float radius = 0.35f;             ///< scene units, > 0
    float suspensionDistance = 0.2f;  ///< scene units of travel each way, > 0
    float spring = 35000;             ///< newtons per unit of compression
    float damper = 4500;              ///< newton-seconds per unit
    /// Tyre grip: the largest ground force as a multiple of the load on the wheel (1 ≈ dry road).
    float grip = 1.2f;
    /// 0..1: how much cornering force is allowed to roll the body (lower keeps cars upright).
    float rollInfluence = 0.15f;
    float motorTorque = 0;  ///< newton-metres, positive drives forward
    float brakeTorque = 0;  ///< newton-metres, >= 0; a braking wheel ignores its motor
    float steerAngle = 0;   ///< degrees about the body's up axis, positive turns right

    /// Rotation rate, revolutions per minute, positive rolling forward.
    float rpm() const { return rpm_; }
    /// Sets the rotation rate reported by rpm(), revolutions per minute, for a wheel its body does
    /// not simulate (a kinematic body, or none): a car moved by its transform shows its wheels
    /// rolling. The next simulated step measures the rate afresh.
    void setRpm(float rpm) { rpm_ = rpm; }
    /// True while a simulated body's wheels step this wheel (its ray, spring and tyre); false on
    /// a kinematic body or without one, and until the next step after the wheel or body came.
    bool isSimulated() const { return index_ >= 0; }
    bool isGrounded() const { return grounded_; }
    /// False when the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// The wheel's world position and rotation (spin and steering included), for drawing it.
    void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
    /// The same relative to the object of the wheel's rigid body: the hub's position in that
    /// object's axes about its origin (world units) and the wheel's rotation relative to it.
    /// False, leaving both as they were, while the wheel is not mounted on a body.
    bool getBodyPose(glm::vec3& position, glm::quat& rotation) const {
        if (index_ < 0)
            return false;
        position = bodyPosePosition_;
        rotation = bodyPoseRotation();
        return true;
    }
    /// The rigid body the wheel belongs to, or nullptr.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    int index_ = -1;  ///< slot on the body's vehicle, -1 when not mounted
    float rpm_ = 0;
    bool grounded_ = false;
    bool braked_ = false;  ///< brake torque was on at the last step
    WheelHit hit_;
    /// The wheel's rotation relative to its body, from the spin and steering the last step left
    /// (worked out when first asked for after a step: most wheels of traffic are never drawn
    /// through it).
    const glm::quat& bodyPoseRotation() const;
    /// The pose a step leaves: the hub, and the spin and steering (degrees) the rotation is made of.
    void setBodyPose(const glm::vec3& position, float spinDegrees, float steerDegrees) {
        bodyPosePosition_ = position;
        poseSpin_ = spinDegrees;
        poseSteer_ = steerDegrees;
        poseStale_ = true;
    }
    glm::vec3 bodyPosePosition_{0};   ///< see getBodyPose
    float poseSpin_ = 0;              ///< degrees about the axle
    float poseSteer_ = 0;             ///< degrees about the body's up axis
    mutable bool poseStale_ = false;  ///< bodyPoseRotation_ is not yet made from the two above
    mutable glm::quat bodyPoseRotation_{1, 0, 0, 0};
    // The steering's turn about the body's up axis, kept until the steering changes.
    mutable float steerTurnOf_ = 0;  ///< degrees
    mutable glm::quat steerTurn_{1, 0, 0, 0};
};

}  // namespace tv
