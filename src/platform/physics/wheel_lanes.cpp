#include "platform/physics/wheel_lanes.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tv::physics_detail {
namespace {

// The wheel maths run on four wheels at once, one lane each of the compiler's vectors of four
// floats. Every lane goes through the same operations in the same order as one wheel's Bullet
// vectors would (each lane's sum, product, quotient and root rounded as a lone float's is), so
// each lane's result is the one-wheel result to the last bit.
constexpr std::size_t kLanes = 4;
using Lane = btScalar __attribute__((vector_size(kLanes * sizeof(btScalar))));
using LaneMask = int __attribute__((vector_size(kLanes * sizeof(int))));

struct LaneVectors {
    Lane x{}, y{}, z{};
    void set(std::size_t i, const btVector3& v) {
        x[i] = v.x();
        y[i] = v.y();
        z[i] = v.z();
    }
    btVector3 at(std::size_t i) const { return {x[i], y[i], z[i]}; }
};

Lane splat(btScalar s) {
    return Lane{s, s, s, s};
}

/// a.dot(b), summed as btVector3::dot sums.
Lane dot(const LaneVectors& a, const LaneVectors& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
/// a.cross(b), as btVector3::cross.
LaneVectors cross(const LaneVectors& a, const LaneVectors& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// m * v, as btMatrix3x3's product with a column.
LaneVectors times(const btMatrix3x3& m, const LaneVectors& v) {
    return {m[0].x() * v.x + m[0].y() * v.y + m[0].z() * v.z,
            m[1].x() * v.x + m[1].y() * v.y + m[1].z() * v.z,
            m[2].x() * v.x + m[2].y() * v.y + m[2].z() * v.z};
}
/// v * m, as btMatrix3x3's product with a row.
LaneVectors times(const LaneVectors& v, const btMatrix3x3& m) {
    return {m[0].x() * v.x + m[1].x() * v.y + m[2].x() * v.z,
            m[0].y() * v.x + m[1].y() * v.y + m[2].y() * v.z,
            m[0].z() * v.x + m[1].z() * v.y + m[2].z() * v.z};
}
LaneVectors scaled(const LaneVectors& v, const Lane& s) {
    return {v.x * s, v.y * s, v.z * s};
}
/// v.normalize(): divided once into 1, then multiplied, as Bullet does it.
LaneVectors normalized(const LaneVectors& v) {
    Lane length = dot(v, v);
    for (std::size_t i = 0; i < kLanes; ++i)
        length[i] = std::sqrt(length[i]);
    return scaled(v, btScalar(1) / length);
}
/// The lanes of `yes` where `mask` is set, of `no` elsewhere.
Lane pick(const LaneMask& mask, const Lane& yes, const Lane& no) {
    return mask ? yes : no;
}

// Share of the sideways slip taken out in one step: the tyre's give.
constexpr btScalar kSideGive = 0.2f;
// In the friction circle the rolling force counts half as much as the sideways one.
constexpr btScalar kRollingWeight = 0.5f;

/// What impulses `impulse` at `arm` (from the centre of mass) change the chassis' velocities
/// by, each as btRigidBody::applyImpulse works it out.
struct Changes {
    LaneVectors linear, angular;
};

Changes changesOf(const ChassisMotion& m, const LaneVectors& impulse, const LaneVectors& arm) {
    const LaneVectors push{impulse.x * m.linearFactor.x(), impulse.y * m.linearFactor.y(),
                           impulse.z * m.linearFactor.z()};
    const LaneVectors turn = times(m.inverseInertia, cross(arm, push));
    return {scaled(push, splat(m.inverseMass)),
            {turn.x * m.angularFactor.x(), turn.y * m.angularFactor.y(), turn.z * m.angularFactor.z()}};
}

/// Adds lane `i` of `changes` as applyImpulse adds its change (nothing for a body without mass).
void apply(ChassisMotion& m, const Changes& changes, std::size_t i) {
    if (m.inverseMass == 0)
        return;
    m.linear += changes.linear.at(i);
    m.angular += changes.angular.at(i);
}

/// The wheels of one block of lanes: `first` and up to kLanes after it.
struct Block {
    std::size_t first;
    std::size_t count;
};

template <class Each>
void forEachBlock(const std::vector<RigWheel>& wheels, Each each) {
    for (std::size_t first = 0; first < wheels.size(); first += kLanes)
        each(Block{first, std::min(kLanes, wheels.size() - first)});
}

/// A tyre block's inputs; lanes past the block or off the ground stand flat below the centre.
struct TyreInputs {
    LaneVectors normal, arm;
    Lane steerX{}, steerZ{};  ///< the steered axle in the body's own axes (its y is 0)
    Lane engine{}, brake{}, most{}, roll{};
    LaneMask grounded{};
};

void loadTyres(std::vector<RigWheel>& wheels, const Block& block, const ChassisMotion& m, btScalar dt,
               TyreInputs& in) {
    in.normal = {splat(0), splat(1), splat(0)};
    in.arm = {splat(0), splat(-1), splat(0)};
    in.steerX = splat(-1);
    for (std::size_t i = 0; i < block.count; ++i) {
        RigWheel& w = wheels[block.first + i];
        w.sideImpulse = 0;
        w.forwardImpulse = 0;
        if (!w.inContact)
            continue;
        in.grounded[i] = -1;
        steeringTurn(w);
        in.steerX[i] = w.steering == 0 ? btScalar(-1) : -w.steerCos;
        in.steerZ[i] = w.steering == 0 ? btScalar(0) : w.steerSin;
        in.normal.set(i, w.contactNormal);
        in.arm.set(i, w.contactPoint - m.centre);
        in.engine[i] = w.engineForce;
        in.brake[i] = w.brakeImpulse;
        in.most[i] = w.load * dt * w.grip;
        in.roll[i] = w.rollInfluence;
    }
}

/// What a tyre block works out: the axle and heading laid on the ground, and the impulses.
struct TyreOutputs {
    LaneVectors axle, heading;
    Lane side{}, forward{};
};

void tyreBlock(const TyreInputs& in, const ChassisMotion& m, btScalar dt, btScalar grounded,
               TyreOutputs& out) {
    const LaneVectors& n = in.normal;
    const LaneVectors& r = in.arm;
    // The axle, steered about the body's up axis, laid flat on the ground.
    LaneVectors axle = times(m.basis, LaneVectors{in.steerX, splat(0), in.steerZ});
    const Lane across = dot(axle, n);
    axle = {axle.x - n.x * across, axle.y - n.y * across, axle.z - n.z * across};
    const LaneVectors a = normalized(axle);
    const LaneVectors h = normalized(cross(n, a));
    // The contact point's velocity.
    const LaneVectors swing =
        cross(LaneVectors{splat(m.angular.x()), splat(m.angular.y()), splat(m.angular.z())}, r);
    const LaneVectors v{m.linear.x() + swing.x, m.linear.y() + swing.y, m.linear.z() + swing.z};

    // Sideways: a share of what stops the contact point's slip along the axle.
    const LaneVectors t = times(cross(r, a), m.basis);  // in the body's own axes
    const btVector3& il = m.inverseInertiaLocal;
    const Lane sideMass = m.inverseMass + (il.x() * t.x * t.x + il.y() * t.y * t.y + il.z() * t.z * t.z);
    Lane side = -kSideGive * dot(a, v) / sideMass;

    // Along the heading: the motor's pull, or the brakes holding the rolling back (as much as
    // stops it, shared by the wheels on the ground, and no more than the brakes give).
    const LaneVectors q = times(cross(r, h), m.inverseInertia);
    const Lane rollingMass = m.inverseMass + dot(h, cross(q, r));
    const Lane stop = -dot(h, v) / rollingMass / grounded;
    const Lane lowest = -in.brake;
    // As std::clamp(stop, -brake, brake) picks.
    const Lane held = pick(stop < lowest, lowest, pick(in.brake < stop, in.brake, stop));
    Lane forward = pick(in.engine != 0, in.engine * dt, held);

    // The friction circle: what the tyre cannot hold slides.
    const Lane along = forward * kRollingWeight;
    const Lane asked = along * along + side * side;
    const LaneMask slides = in.grounded & (asked > in.most * in.most) & (side != 0);
    for (std::size_t i = 0; i < kLanes; ++i) {
        if (!slides[i])
            continue;
        const btScalar kept = in.most[i] / std::sqrt(asked[i]);
        forward[i] *= kept;
        side[i] *= kept;
    }
    out = {a, h, side, forward};
}

}  // namespace

void pushSprings(std::vector<RigWheel>& wheels, ChassisMotion& motion, btScalar dt) {
    const btScalar mass = motion.inverseMass > 0 ? 1 / motion.inverseMass : 0;
    forEachBlock(wheels, [&](const Block& block) {
        LaneVectors impulse, arm;
        for (std::size_t i = 0; i < block.count; ++i) {
            RigWheel& w = wheels[block.first + i];
            const btScalar spring = w.stiffness * (w.restLength - w.suspensionLength) * w.contactFactor;
            const btScalar force = spring - w.damping * w.springSpeed;
            w.load = w.inContact ? std::max(force * mass, btScalar(0)) : 0;
            impulse.set(i, w.contactNormal * (w.load * dt));
            arm.set(i, w.contactPoint - motion.centre);
        }
        const Changes changes = changesOf(motion, impulse, arm);
        for (std::size_t i = 0; i < block.count; ++i)
            if (wheels[block.first + i].load > 0)
                apply(motion, changes, i);
    });
}

void pushTyres(std::vector<RigWheel>& wheels, ChassisMotion& motion, btScalar dt) {
    const auto grounded = static_cast<btScalar>(
        std::count_if(wheels.begin(), wheels.end(), [](const RigWheel& w) { return w.inContact; }));
    // Every impulse is worked out from the body's motion after the springs' pushes.
    const ChassisMotion before = motion;
    forEachBlock(wheels, [&](const Block& block) {
        TyreInputs in;
        loadTyres(wheels, block, before, dt, in);
        TyreOutputs out;
        tyreBlock(in, before, dt, grounded, out);
        // Cornering forces act lower than the contact as far as rolling goes: cars stay upright.
        const LaneVectors sideArm{in.arm.x, in.arm.y * in.roll, in.arm.z};
        const Changes forwardChanges = changesOf(before, scaled(out.heading, out.forward), in.arm);
        const Changes sideChanges = changesOf(before, scaled(out.axle, out.side), sideArm);
        for (std::size_t i = 0; i < block.count; ++i) {
            if (!in.grounded[i])
                continue;
            RigWheel& w = wheels[block.first + i];
            w.axle = out.axle.at(i);
            w.heading = out.heading.at(i);
            w.forwardImpulse = out.forward[i];
            w.sideImpulse = out.side[i];
            if (w.forwardImpulse != 0)
                apply(motion, forwardChanges, i);
            if (w.sideImpulse != 0)
                apply(motion, sideChanges, i);
        }
    });
}

void placeMounts(std::vector<RigWheel>& wheels, const btTransform& frame) {
    const btMatrix3x3& m = frame.getBasis();
    const btVector3& origin = frame.getOrigin();
    const btVector3 down = -btVector3(m[0][1], m[1][1], m[2][1]);
    forEachBlock(wheels, [&](const Block& block) {
        LaneVectors mount;
        for (std::size_t i = 0; i < block.count; ++i)
            mount.set(i, wheels[block.first + i].mount);
        // As btTransform's product with a point: the turn, then the origin.
        const LaneVectors turned = times(m, mount);
        const LaneVectors placed{turned.x + origin.x(), turned.y + origin.y(), turned.z + origin.z()};
        for (std::size_t i = 0; i < block.count; ++i) {
            RigWheel& w = wheels[block.first + i];
            w.hardPoint = placed.at(i);
            w.direction = down;
        }
    });
}

void spinWheels(std::vector<RigWheel>& wheels, const ChassisMotion& motion, btScalar dt, btScalar kept) {
    const btMatrix3x3& m = motion.basis;
    const LaneVectors forward{splat(m[0][2]), splat(m[1][2]), splat(m[2][2])};
    const LaneVectors angular{splat(motion.angular.x()), splat(motion.angular.y()),
                              splat(motion.angular.z())};
    forEachBlock(wheels, [&](const Block& block) {
        // Lanes past the block or in the air stand flat below the centre with a unit radius.
        LaneVectors normal{splat(0), splat(1), splat(0)}, arm{splat(0), splat(-1), splat(0)};
        Lane radius = splat(1);
        for (std::size_t i = 0; i < block.count; ++i) {
            const RigWheel& w = wheels[block.first + i];
            if (!w.inContact)
                continue;
            normal.set(i, w.contactNormal);
            arm.set(i, w.hardPoint - motion.centre);
            radius[i] = w.radius;
        }
        // As ChassisMotion::velocityAt, and the heading less its part along the ground's normal.
        const LaneVectors swing = cross(angular, arm);
        const LaneVectors velocity{motion.linear.x() + swing.x, motion.linear.y() + swing.y,
                                   motion.linear.z() + swing.z};
        const Lane up = dot(forward, normal);
        const LaneVectors along{forward.x - normal.x * up, forward.y - normal.y * up,
                                forward.z - normal.z * up};
        const Lane turned = dot(along, velocity) * dt / radius;
        for (std::size_t i = 0; i < block.count; ++i) {
            RigWheel& w = wheels[block.first + i];
            if (w.inContact)
                w.spinStep = turned[i];
            w.spinStep *= kept;
        }
    });
}

}  // namespace tv::physics_detail
