/*
 * Steps a body's wheels in phases, each finished for all wheels before the next starts. Mounts are
 * placed first, since both the probe's gathering and the rays read them. Every ray then sees the
 * chassis as it stood before any wheel pushed. Springs and tyres share one ChassisMotion, written
 * back to the body at the end.
 */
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
    // With rest length 0.2, radius 0.35 and fraction 0.8, the ray covers 0.44 of its 0.55, leaving
    // a spring of 0.09.
    w.suspensionLength =
        std::clamp(ground.fraction * reach - w.radius, w.restLength - w.travel, w.restLength + w.travel);
    const btScalar squareness = w.contactNormal.dot(w.direction);
    // Squareness is -1 on ground met head-on; from -0.1 up, the division below would pass the cap
    // or hit zero.
    if (squareness >= -1 / kMostContactFactor) {
        w.springSpeed = 0;
        w.contactFactor = kMostContactFactor;
        return;
    }
    const btVector3 at = w.contactPoint - chassis.getCenterOfMassPosition();
    // A normal 60 degrees off the spring gives squareness -0.5 and factor 2.
    w.contactFactor = -1 / squareness;
    w.springSpeed = w.contactNormal.dot(chassis.getVelocityInLocalPoint(at)) * w.contactFactor;
}

void WheelRig::step(btRigidBody& chassis, btScalar dt, WheelProbe& probe) {
    placeMounts(wheels, chassis.getCenterOfMassTransform());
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
    // Grounded wheels are slowed too, but their turn is found afresh each step, so the loss builds
    // up only in the air.
    spinWheels(wheels, motion, dt, kAirSpinKept);
}

}  // namespace tv::physics_detail
