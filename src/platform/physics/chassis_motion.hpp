#pragma once
// A rigid body's motion as a step's wheel impulses change it.
#include <btBulletDynamicsCommon.h>

namespace tv::physics_detail {

/// The chassis as the rig's impulses see it: what they read of the body, copied once a step,
/// and its velocities, which they change as Bullet's own applyImpulse would, to the last bit.
/// Kept apart from the body so that the rig's writes to its wheels never make the compiler read
/// the body's fields again (both are floats, which may alias as far as it knows).
struct ChassisMotion {
    btVector3 linear;
    btVector3 angular;
    btVector3 centre;
    btVector3 linearFactor;
    btVector3 angularFactor;
    btMatrix3x3 basis;           ///< the body's turn
    btMatrix3x3 inverseInertia;  ///< in world axes
    btVector3 inverseInertiaLocal;
    btScalar inverseMass;

    explicit ChassisMotion(const btRigidBody& body)
        : linear(body.getLinearVelocity()),
          angular(body.getAngularVelocity()),
          centre(body.getCenterOfMassPosition()),
          linearFactor(body.getLinearFactor()),
          angularFactor(body.getAngularFactor()),
          basis(body.getCenterOfMassTransform().getBasis()),
          inverseInertia(body.getInvInertiaTensorWorld()),
          inverseInertiaLocal(body.getInvInertiaDiagLocal()),
          inverseMass(body.getInvMass()) {}

    /// The body's velocities become these; in place, as Bullet's impulses change them, leaving
    /// the body's count of updates as it was.
    void writeBack(btRigidBody& body) const {
        const_cast<btVector3&>(body.getLinearVelocity()) = linear;
        const_cast<btVector3&>(body.getAngularVelocity()) = angular;
    }
    /// As btRigidBody::applyImpulse: `impulse` in newton-seconds at `at`, relative to the centre.
    void applyImpulse(const btVector3& impulse, const btVector3& at) {
        if (inverseMass == 0)
            return;
        linear += impulse * linearFactor * inverseMass;
        angular += inverseInertia * at.cross(impulse * linearFactor) * angularFactor;
    }
    /// As btRigidBody::getVelocityInLocalPoint.
    btVector3 velocityAt(const btVector3& at) const { return linear + angular.cross(at); }
    /// As btRigidBody::computeImpulseDenominator: how hard the body is to push at `point` along `normal`.
    btScalar impulseDenominator(const btVector3& point, const btVector3& normal) const {
        const btVector3 arm = point - centre;
        const btVector3 turn = arm.cross(normal);
        const btVector3 spin = (turn * inverseInertia).cross(arm);
        return inverseMass + normal.dot(spin);
    }
};

}  // namespace tv::physics_detail
