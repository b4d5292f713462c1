#pragma once
// The wheels of a rigid body as the physics world steps them.
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/surface.hpp"

namespace tv::physics_detail {

/// What a wheel's ray met.
struct WheelGround {
    btScalar fraction = 1;      ///< 0..1 of the way from the mount to the end of the ray
    btVector3 normal{0, 1, 0};  ///< unit length
    Surface surface;
};

class WheelRig;
struct ChassisMotion;

/// Casts the rays of a rig's wheels.
class WheelProbe {
  public:
    virtual ~WheelProbe() = default;
    /// Called by the rig's step before its first ray, with every wheel's mount (`hardPoint`) and
    /// ray (`direction`, down to rest length plus radius) placed for the step: a probe may
    /// gather here what the rays could meet.
    virtual void gather(const WheelRig& /*rig*/) {}
    /// True when the ray from `from` to `to` meets ground; `ground` then says where and what.
    virtual bool cast(const btVector3& from, const btVector3& to, WheelGround& ground) = 0;
};

/// One wheel of a rig: its settings, given before each step, and what the step leaves.
struct RigWheel {
    // Settings.
    btVector3 mount{0, 0, 0};    ///< top of the spring, in the body's frame about its centre of mass
    btScalar restLength = 0.2f;  ///< spring length at rest, units
    btScalar travel = 0.2f;      ///< spring travel either way from rest, units
    btScalar radius = 0.35f;     ///< units
    btScalar stiffness = 0;      ///< spring rate per kilogram of the body, newtons per unit per kg
    btScalar damping = 0;        ///< damper rate per kilogram of the body
    btScalar grip = 1;           ///< largest ground force as a multiple of the wheel's load
    btScalar rollInfluence = 0;  ///< 0..1: how much of the cornering force may roll the body
    btScalar steering = 0;       ///< radians about the body's up axis, positive to the right
    /// The steering's sine and cosine, worked out again only when `steering` changes (see
    /// steeringTurn): a car holds its steering for many steps.
    btScalar steerSin = 0;
    btScalar steerCos = 1;
    btScalar steerOf = 0;       ///< the steering they belong to
    btScalar engineForce = 0;   ///< newtons along the wheel's heading
    btScalar brakeImpulse = 0;  ///< newton-seconds the rolling may be held back by in this step, >= 0

    // What the last step found.
    bool inContact = false;
    btVector3 hardPoint{0, 0, 0};      ///< the mount in world space
    btVector3 direction{0, -1, 0};     ///< the way the spring extends, world space
    btVector3 contactPoint{0, 0, 0};   ///< on the ground (the ray's end when in the air)
    btVector3 contactNormal{0, 1, 0};  ///< ground normal
    btScalar suspensionLength = 0.2f;  ///< units, within restLength ± travel
    btScalar load = 0;                 ///< newtons the spring pushed with, >= 0
    btScalar spinStep = 0;             ///< radians the wheel turned in the step (running down in the air)
    Surface surface;                   ///< of the ground it stood on

    // Working values within a step.
    btScalar springSpeed = 0;    ///< units per second the spring lengthens along the ground normal
    btScalar contactFactor = 1;  ///< 1 / how squarely the spring meets the ground, at most 10
    btVector3 axle{0, 0, 0};
    btVector3 heading{0, 0, 0};
    btScalar sideImpulse = 0;
    btScalar forwardImpulse = 0;
};

/// Brings the wheel's steering sine and cosine up to date with its steering.
inline void steeringTurn(RigWheel& w) {
    if (w.steering == w.steerOf)
        return;
    w.steerSin = std::sin(w.steering);
    w.steerCos = std::cos(w.steering);
    w.steerOf = w.steering;
}

/// The wheels of one body, each a ray cast down from its mount to find the ground, a spring and
/// damper that push the body up, and a tyre whose grip turns the motor's pull, the brakes and
/// the sideways slip into impulses at the contact point, all within a friction circle.
///
/// It drives as Bullet's raycast vehicle does (the same spring, the same tyre rules), but does
/// only what the world needs: Bullet's vehicle builds each wheel's full transform, steering and
/// spin quaternions turned into matrices, several times per wheel and step, to read the axle's
/// direction from it, which one rotation gives here.
class WheelRig {
  public:
    std::vector<RigWheel> wheels;

    /// Springs at rest and nothing touched, as a newly mounted set stands.
    void reset();
    /// One step of `dt` seconds: rays, springs and tyres; impulses go to `chassis`. Called
    /// before the world's own step, so that the solver sees the wheels' pushes.
    void step(btRigidBody& chassis, btScalar dt, WheelProbe& probe);

  private:
    void castRay(RigWheel& w, const btRigidBody& chassis, WheelProbe& probe);
    void spin(const ChassisMotion& motion, btScalar dt);
};

}  // namespace tv::physics_detail
