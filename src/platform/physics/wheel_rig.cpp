#include "platform/physics/wheel_rig.hpp"

#include <algorithm>
#include <cmath>

namespace tv::physics_detail {
namespace {

// A spring meeting the ground at a slant pushes harder along it, up to this factor.
constexpr btScalar kMostContactFactor = 10;
// Share of the sideways slip taken out in one step: the tyre's give.
constexpr btScalar kSideGive = 0.2f;
// In the friction circle the rolling force counts half as much as the sideways one.
constexpr btScalar kRollingWeight = 0.5f;
// A wheel in the air keeps spinning, this much slower each step.
constexpr btScalar kAirSpinKept = 0.99f;

btVector3 column(const btMatrix3x3& m, int i) {
    return {m[0][i], m[1][i], m[2][i]};
}

}  // namespace

void WheelRig::reset() {
    for (RigWheel& w : wheels) {
        w.inContact = false;
        w.suspensionLength = w.restLength;
        w.springSpeed = 0;
        w.contactNormal = -w.direction;
        w.contactFactor = 1;
    }
}

void WheelRig::placeMounts(const btTransform& frame) {
    const btVector3 down = -column(frame.getBasis(), 1);
    for (RigWheel& w : wheels) {
        w.hardPoint = frame(w.mount);
        w.direction = down;
    }
}

void WheelRig::castRay(RigWheel& w, const btRigidBody& chassis, WheelProbe& probe) {
    const btScalar reach = w.restLength + w.radius;
    const btVector3 end = w.hardPoint + w.direction * reach;
    WheelGround ground;
    w.inContact = probe.cast(w.hardPoint, end, ground);
    if (!w.inContact) {
        // Hanging at its rest length, pushing nothing.
        w.contactPoint = end;
        w.contactNormal = -w.direction;
        w.suspensionLength = w.restLength;
        w.springSpeed = 0;
        w.contactFactor = 1;
        return;
    }
    w.surface = ground.surface;
    w.contactNormal = ground.normal;
    w.contactPoint = w.hardPoint.lerp(end, ground.fraction);
    w.suspensionLength =
        std::clamp(ground.fraction * reach - w.radius, w.restLength - w.travel, w.restLength + w.travel);
    const btScalar squareness = w.contactNormal.dot(w.direction);
    if (squareness >= -1 / kMostContactFactor) {
        w.springSpeed = 0;
        w.contactFactor = kMostContactFactor;
        return;
    }
    const btVector3 at = w.contactPoint - chassis.getCenterOfMassPosition();
    w.contactFactor = -1 / squareness;
    w.springSpeed = w.contactNormal.dot(chassis.getVelocityInLocalPoint(at)) * w.contactFactor;
}

btScalar WheelRig::springForce(const RigWheel& w) {
    const btScalar spring = w.stiffness * (w.restLength - w.suspensionLength) * w.contactFactor;
    return spring - w.damping * w.springSpeed;
}

void WheelRig::step(btRigidBody& chassis, btScalar dt, WheelProbe& probe) {
    placeMounts(chassis.getCenterOfMassTransform());
    probe.gather(*this);
    for (RigWheel& w : wheels)
        castRay(w, chassis, probe);
    const btScalar mass = chassis.getInvMass() > 0 ? 1 / chassis.getInvMass() : 0;
    for (RigWheel& w : wheels) {
        w.load = w.inContact ? std::max(springForce(w) * mass, btScalar(0)) : 0;
        if (w.load > 0)
            chassis.applyImpulse(w.contactNormal * (w.load * dt),
                                 w.contactPoint - chassis.getCenterOfMassPosition());
    }
    tyres(chassis, dt);
    spin(chassis, dt);
}

void WheelRig::tyres(btRigidBody& chassis, btScalar dt) {
    const btTransform& frame = chassis.getCenterOfMassTransform();
    const btVector3& centre = chassis.getCenterOfMassPosition();
    const btVector3& inverseInertia = chassis.getInvInertiaDiagLocal();
    const int grounded = static_cast<int>(
        std::count_if(wheels.begin(), wheels.end(), [](const RigWheel& w) { return w.inContact; }));
    // Every impulse is worked out from the body's motion after the springs' pushes, then all are applied.
    for (RigWheel& w : wheels) {
        w.sideImpulse = 0;
        w.forwardImpulse = 0;
        if (!w.inContact)
            continue;
        const btVector3& n = w.contactNormal;
        // The axle, steered about the body's up axis, laid flat on the ground.
        steeringTurn(w);
        const btVector3 steered =
            w.steering == 0 ? btVector3(-1, 0, 0) : btVector3(-w.steerCos, 0, w.steerSin);
        btVector3 axle = frame.getBasis() * steered;
        axle -= n * axle.dot(n);
        w.axle = axle.normalize();
        w.heading = n.cross(w.axle).normalize();
        const btVector3 at = w.contactPoint - centre;
        const btVector3 velocity = chassis.getVelocityInLocalPoint(at);

        // Sideways: a share of what stops the contact point's slip along the axle.
        const btVector3 turning = at.cross(w.axle) * frame.getBasis();  // in the body's own axes
        const btScalar sideMass = chassis.getInvMass() + (inverseInertia * turning).dot(turning);
        w.sideImpulse = -kSideGive * w.axle.dot(velocity) / sideMass;

        // Along the heading: the motor's pull, or the brakes holding the rolling back (as much
        // as stops it, shared by the wheels on the ground, and no more than the brakes give).
        if (w.engineForce != 0) {
            w.forwardImpulse = w.engineForce * dt;
        } else {
            const btScalar rollingMass = chassis.computeImpulseDenominator(w.contactPoint, w.heading);
            const btScalar stop = -w.heading.dot(velocity) / rollingMass / static_cast<btScalar>(grounded);
            w.forwardImpulse = std::clamp(stop, -w.brakeImpulse, w.brakeImpulse);
        }

        // The friction circle: what the tyre cannot hold slides.
        const btScalar most = w.load * dt * w.grip;
        const btScalar along = w.forwardImpulse * kRollingWeight;
        const btScalar asked = along * along + w.sideImpulse * w.sideImpulse;
        if (asked > most * most) {
            const btScalar kept = most / std::sqrt(asked);
            if (w.sideImpulse != 0) {
                w.forwardImpulse *= kept;
                w.sideImpulse *= kept;
            }
        }
    }
    for (RigWheel& w : wheels) {
        if (!w.inContact)
            continue;
        btVector3 at = w.contactPoint - centre;
        if (w.forwardImpulse != 0)
            chassis.applyImpulse(w.heading * w.forwardImpulse, at);
        if (w.sideImpulse != 0) {
            // Cornering forces act lower than the contact as far as rolling goes: cars stay upright.
            at.setY(at.y() * w.rollInfluence);
            chassis.applyImpulse(w.axle * w.sideImpulse, at);
        }
    }
}

void WheelRig::spin(const btRigidBody& chassis, btScalar dt) {
    const btVector3 forward = column(chassis.getCenterOfMassTransform().getBasis(), 2);
    for (RigWheel& w : wheels) {
        if (w.inContact) {
            // Rolling with the ground under the mount, along the body's heading laid on the ground.
            const btVector3 velocity =
                chassis.getVelocityInLocalPoint(w.hardPoint - chassis.getCenterOfMassPosition());
            const btVector3 along = forward - w.contactNormal * forward.dot(w.contactNormal);
            w.spinStep = along.dot(velocity) * dt / w.radius;
        }
        w.spinStep *= kAirSpinKept;
    }
}

}  // namespace tv::physics_detail
