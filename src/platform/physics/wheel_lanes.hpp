#pragma once
// A rig's per-wheel maths, four wheels side by side.
#include <vector>

#include "platform/physics/chassis_motion.hpp"
#include "platform/physics/wheel_rig.hpp"

namespace tv::physics_detail {

/// Each wheel's load from its spring (newtons, >= 0, 0 in the air), pushing the chassis up at
/// its contact over `dt` seconds, wheel after wheel as the rig lists them.
void pushSprings(std::vector<RigWheel>& wheels, ChassisMotion& motion, btScalar dt);

/// The tyres of the wheels on the ground: each one's axle and heading on the ground, its
/// sideways and rolling impulses within its friction circle (newton-seconds, left in the wheel),
/// all worked out from the chassis' motion as the springs left it, then applied wheel after
/// wheel, the rolling one first.
void pushTyres(std::vector<RigWheel>& wheels, ChassisMotion& motion, btScalar dt);

/// Each wheel's mount in world space (`hardPoint`, as `frame` places its `mount`) and the way its
/// spring extends (`direction`: down the body's up axis), for the body's centre of mass at `frame`.
void placeMounts(std::vector<RigWheel>& wheels, const btTransform& frame);

/// Each wheel's turn in the step (`spinStep`, radians): on the ground, the chassis' velocity at
/// its mount along the body's heading laid on the ground, over `dt` seconds and its radius; in
/// the air, last step's turn; either way then kept by `kept` (0..1), wheel after wheel.
void spinWheels(std::vector<RigWheel>& wheels, const ChassisMotion& motion, btScalar dt, btScalar kept);

}  // namespace tv::physics_detail
