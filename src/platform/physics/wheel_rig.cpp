#include "platform/physics/wheel_rig.hpp"

#include "platform/physics/chassis_motion.hpp"
#include "platform/physics/wheel_lanes.hpp"

#include <algorithm>
#include <cmath>

namespace tv::physics_detail {
namespace {

// A spring meeting the ground at a slant pushes harder along it, up to this factor.
constexpr btScalar kMostContactFactor = 10;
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

void WheelRig::step(btRigidBody& chassis, btScalar dt, WheelProbe& probe) {
    placeMounts(chassis.getCenterOfMassTransform());
    probe.gather(*this);
    for (RigWheel& w : wheels)
        castRay(w, chassis, probe);
    ChassisMotion motion(chassis);
    pushSprings(wheels, motion, dt);
    pushTyres(wheels, motion, dt);
    motion.writeBack(chassis);
    spin(motion, dt);
}

void WheelRig::spin(const ChassisMotion& motion, btScalar dt) {
    const btVector3 forward = column(motion.basis, 2);
    for (RigWheel& w : wheels) {
        if (w.inContact) {
            // Rolling with the ground under the mount, along the body's heading laid on the ground.
            const btVector3 velocity = motion.velocityAt(w.hardPoint - motion.centre);
            const btVector3 along = forward - w.contactNormal * forward.dot(w.contactNormal);
            w.spinStep = along.dot(velocity) * dt / w.radius;
        }
        w.spinStep *= kAirSpinKept;
    }
}

}  // namespace tv::physics_detail
