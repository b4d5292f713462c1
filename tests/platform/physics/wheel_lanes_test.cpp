// The rig works its mounts, springs, tyres and spin out four wheels at a time. Side by side with the same
// maths done one wheel at a time through Bullet's own body calls (applyImpulse,
// getVelocityInLocalPoint, computeImpulseDenominator), random cars in random states must come
// out with the same loads, axles, impulses and velocities to the last bit, whatever their
// number of wheels (a part-filled block, a full one, more than one block).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/chassis_motion.hpp"
#include "platform/physics/wheel_lanes.hpp"

namespace tv::testing {
namespace {

using physics_detail::ChassisMotion;
using physics_detail::RigWheel;

/// The springs and tyres one wheel at a time, straight on the body.
void referenceStep(std::vector<RigWheel>& wheels, btRigidBody& chassis, btScalar dt) {
    // A body with no inverse mass, which Bullet treats as immovable, gives mass 0 here instead of
    // a division by zero, so every load below comes out 0.
    const btScalar mass = chassis.getInvMass() > 0 ? 1 / chassis.getInvMass() : 0;
    for (RigWheel& w : wheels) {
        // Positive while the spring is shorter than at rest. With stiffness 30, rest 0.25, length
        // 0.15 and factor 1.2 this is 3.6; damping 3 at springSpeed 0.5 takes off 1.5, and a mass
        // of 1000 makes the load 2100, an impulse of 42 over a 0.02 step.
        const btScalar spring = w.stiffness * (w.restLength - w.suspensionLength) * w.contactFactor;
        // The floor at 0 keeps a stretched or fast-extending spring from pulling the car down to
        // the road.
        w.load = w.inContact ? std::max((spring - w.damping * w.springSpeed) * mass, btScalar(0)) : 0;
        if (w.load > 0)
            chassis.applyImpulse(w.contactNormal * (w.load * dt),
                                 w.contactPoint - chassis.getCenterOfMassPosition());
    }
    const btMatrix3x3& basis = chassis.getCenterOfMassTransform().getBasis();
    const btVector3& centre = chassis.getCenterOfMassPosition();
    // Shares the rolling stop below among the wheels on the ground. It is at least 1 wherever it
    // divides, since the dividing wheel is itself in contact.
    const int grounded = static_cast<int>(
        std::count_if(wheels.begin(), wheels.end(), [](const RigWheel& w) { return w.inContact; }));
    for (RigWheel& w : wheels) {
        // Cleared before the contact check, so a wheel in the air ends with zero impulses rather
        // than old ones; the test compares those too.
        w.sideImpulse = 0;
        w.forwardImpulse = 0;
        if (!w.inContact)
            continue;
        const btVector3& n = w.contactNormal;
        physics_detail::steeringTurn(w);
        const btVector3 steered =
            w.steering == 0 ? btVector3(-1, 0, 0) : btVector3(-w.steerCos, 0, w.steerSin);
        btVector3 axle = basis * steered;
        // Takes out the part along the normal so the axle lies in the contact plane. With n (0, 1,
        // 0), an axle of (-0.8, 0.6, 0) becomes (-0.8, 0, 0), and normalising restores its length
        // to 1.
        axle -= n * axle.dot(n);
        w.axle = axle.normalize();
        w.heading = n.cross(w.axle).normalize();
        const btVector3 at = w.contactPoint - centre;
        // Includes the push of every spring but of no tyre: tyre impulses wait for the last loop,
        // so each wheel is judged on the same motion whatever its place in the list.
        const btVector3 velocity = chassis.getVelocityInLocalPoint(at);
        // A vector times a matrix multiplies by the transpose, which turns the world-space arm
        // into the body's frame, where the inertia is diagonal.
        const btVector3 turning = at.cross(w.axle) * basis;
        // Despite the name this is an inverse mass: the speed one unit of impulse adds along the
        // axle at the contact point.
        const btScalar sideMass =
            chassis.getInvMass() + (chassis.getInvInertiaDiagLocal() * turning).dot(turning);
        // Cancels a fifth of the sideways slip: at a slip of 2 and a sideMass of 0.001 the impulse
        // is -400.
        w.sideImpulse = -0.2f * w.axle.dot(velocity) / sideMass;
        // Any engine force, forward or back, takes the place of the brake; brakeImpulse is read
        // only when the force is exactly 0.
        if (w.engineForce != 0) {
            w.forwardImpulse = w.engineForce * dt;
        } else {
            const btScalar rollingMass = chassis.computeImpulseDenominator(w.contactPoint, w.heading);
            // At a forward speed of 10 with rollingMass 0.001 and four wheels down, each would
            // need -2500 to stop the car; a brakeImpulse of 300 limits that to -300, and one of 0
            // lets the wheel roll freely.
            const btScalar stop = -w.heading.dot(velocity) / rollingMass / static_cast<btScalar>(grounded);
            w.forwardImpulse = std::clamp(stop, -w.brakeImpulse, w.brakeImpulse);
        }
        const btScalar most = w.load * dt * w.grip;
        const btScalar along = w.forwardImpulse * 0.5f;
        const btScalar asked = along * along + w.sideImpulse * w.sideImpulse;
        // Forward push counts half against the grip. With most 60, forward 160 and side 60, asked
        // is 80² + 60² = 10000, so kept is 0.6 and the impulses become 96 and 36. A wheel with no
        // side impulse is not scaled.
        if (asked > most * most && w.sideImpulse != 0) {
            const btScalar kept = most / std::sqrt(asked);
            w.forwardImpulse *= kept;
            w.sideImpulse *= kept;
        }
    }
    for (RigWheel& w : wheels) {
        if (!w.inContact)
            continue;
        btVector3 at = w.contactPoint - centre;
        if (w.forwardImpulse != 0)
            chassis.applyImpulse(w.heading * w.forwardImpulse, at);
        if (w.sideImpulse != 0) {
            // Shortens the lever arm's height for the side push only, after the forward push has
            // used the full arm. At rollInfluence 0 the push acts level with the centre of mass.
            at.setY(at.y() * w.rollInfluence);
            chassis.applyImpulse(w.axle * w.sideImpulse, at);
        }
    }
}

// Compares bytes, so 0 and -0 differ, which == would miss. The fourth float is padding and is left
// out.
bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}
bool sameBits(btScalar a, btScalar b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// A random car: body, place, motion and wheels in any state a race puts them in.
struct RandomCar {
    // The body keeps a pointer to this member, so a car must stay where it was built.
    btBoxShape shape{btVector3(0.9f, 0.5f, 2.1f)};
    std::unique_ptr<btRigidBody> body;
    std::vector<RigWheel> wheels;

    RandomCar(std::mt19937& random, std::size_t wheelCount) {
        std::uniform_real_distribution<btScalar> unit(-1, 1);
        auto vector = [&](btScalar size) {
            return btVector3(unit(random), unit(random), unit(random)) * size;
        };
        const btScalar mass = 800 + 600 * (unit(random) + 1);
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        btQuaternion turn(vector(1).normalized(), unit(random) * 3.1f);
        info.m_startWorldTransform = btTransform(turn, vector(200));
        body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(vector(40));
        body->setAngularVelocity(vector(2));
        // About 15 cars in 100 get an uneven angular factor, which scales the spin an impulse
        // gives differently on each axis.
        if (unit(random) > 0.7f)
            body->setAngularFactor(btVector3(0.5f, 1, 0.25f));
        const btVector3 down = -(body->getWorldTransform().getBasis() * btVector3(0, 1, 0));
        for (std::size_t i = 0; i < wheelCount; ++i) {
            RigWheel w;
            w.mount = btVector3(i % 2 ? 0.8f : -0.8f, -0.2f, 1.4f - 0.9f * static_cast<btScalar>(i / 2));
            w.restLength = w.travel = 0.15f + 0.1f * (unit(random) + 1);
            w.radius = 0.35f;
            w.stiffness = 30 + 20 * unit(random);
            w.damping = 3 + 2 * unit(random);
            w.grip = 1 + 0.5f * unit(random);
            w.rollInfluence = 0.5f * (unit(random) + 1);
            // About half the wheels get exactly 0 for steering, and likewise for engine force and
            // brake, so that the branches testing for zero are taken often.
            w.steering = unit(random) > 0 ? 0 : 0.5f * unit(random);
            w.engineForce = unit(random) > 0 ? 0 : 4000 * unit(random);
            w.brakeImpulse = unit(random) > 0 ? 0 : 300 * (unit(random) + 1);
            w.inContact = unit(random) > -0.6f;
            w.contactNormal = (btVector3(0, 1, 0) + vector(0.3f)).normalized();
            w.hardPoint = body->getWorldTransform()(w.mount);
            w.contactPoint = w.hardPoint + down * (0.4f + 0.2f * unit(random));
            // As travel equals restLength, this runs from 0 to twice the rest length; the
            // stretched half exercises the floor on the load.
            w.suspensionLength = w.restLength + w.travel * unit(random);
            w.contactFactor = 1 + 0.2f * (unit(random) + 1);
            w.springSpeed = 2 * unit(random);
            wheels.push_back(w);
        }
    }
};

TEST(WheelLanes, SpringsAndTyresMatchTheOneWheelMathsToTheBit) {
    std::mt19937 random(20261224);
    constexpr btScalar kStep = 0.02f;
    for (std::size_t wheelCount : {3u, 4u, 6u}) {
        for (int trial = 0; trial < 300; ++trial) {
            // Must be copied before `ours` is built, since that moves `random` on; the number of
            // draws even varies from car to car.
            std::mt19937 again = random;  // draws the same car a second time
            RandomCar ours(random, wheelCount);
            RandomCar reference(again, wheelCount);
            referenceStep(reference.wheels, *reference.body, kStep);
            ChassisMotion motion(*ours.body);
            // Springs go first, as in referenceStep: the tyres need the loads for their grip limit
            // and the velocities the springs leave.
            physics_detail::pushSprings(ours.wheels, motion, kStep);
            physics_detail::pushTyres(ours.wheels, motion, kStep);
            motion.writeBack(*ours.body);
            SCOPED_TRACE(::testing::Message() << wheelCount << " wheels, trial " << trial);
            ASSERT_TRUE(sameBits(ours.body->getLinearVelocity(), reference.body->getLinearVelocity()));
            ASSERT_TRUE(sameBits(ours.body->getAngularVelocity(), reference.body->getAngularVelocity()));
            for (std::size_t i = 0; i < wheelCount; ++i) {
                const RigWheel& a = ours.wheels[i];
                const RigWheel& b = reference.wheels[i];
                ASSERT_TRUE(sameBits(a.load, b.load)) << "wheel " << i;
                ASSERT_TRUE(sameBits(a.sideImpulse, b.sideImpulse)) << "wheel " << i;
                ASSERT_TRUE(sameBits(a.forwardImpulse, b.forwardImpulse)) << "wheel " << i;
                // The reference leaves axle and heading untouched for a wheel in the air, so there
                // is no result to compare.
                if (a.inContact) {
                    ASSERT_TRUE(sameBits(a.axle, b.axle)) << "wheel " << i;
                    ASSERT_TRUE(sameBits(a.heading, b.heading)) << "wheel " << i;
                }
            }
        }
    }
}

TEST(WheelLanes, MountsMatchTheBodysOwnTransformToTheBit) {
    std::mt19937 random(20261226);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    for (std::size_t wheelCount : {3u, 4u, 6u}) {
        for (int trial = 0; trial < 300; ++trial) {
            RandomCar car(random, wheelCount);
            for (RigWheel& w : car.wheels) {
                w.mount = btVector3(unit(random), unit(random), unit(random)) * 2;
                w.hardPoint = w.direction = btVector3(9, 9, 9);  // last step's, to be replaced
            }
            const btTransform& frame = car.body->getCenterOfMassTransform();
            physics_detail::placeMounts(car.wheels, frame);
            const btVector3 down = -frame.getBasis().getColumn(1);
            SCOPED_TRACE(::testing::Message() << wheelCount << " wheels, trial " << trial);
            for (const RigWheel& w : car.wheels) {
                ASSERT_TRUE(sameBits(w.hardPoint, frame(w.mount)));
                ASSERT_TRUE(sameBits(w.direction, down));
            }
        }
    }
}

TEST(WheelLanes, SpinMatchesTheOneWheelMathsToTheBit) {
    std::mt19937 random(20261225);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    constexpr btScalar kStep = 0.02f;
    constexpr btScalar kKept = 0.99f;
    for (std::size_t wheelCount : {3u, 4u, 6u}) {
        for (int trial = 0; trial < 300; ++trial) {
            RandomCar car(random, wheelCount);
            for (RigWheel& w : car.wheels) {
                w.spinStep = 0.5f * unit(random);  // what the wheel turned last step
                w.radius = 0.3f + 0.1f * (unit(random) + 1);
            }
            // Copied once spinStep and radius are set, so both sides start from the same wheels.
            std::vector<RigWheel> reference = car.wheels;
            // One wheel at a time, straight on the body.
            const btVector3 forward = car.body->getWorldTransform().getBasis().getColumn(2);
            const btVector3& centre = car.body->getCenterOfMassPosition();
            for (RigWheel& w : reference) {
                if (w.inContact) {
                    const btVector3 velocity = car.body->getVelocityInLocalPoint(w.hardPoint - centre);
                    // Left unnormalised: the more the ground tilts against the car's forward
                    // direction, the shorter this gets and the less the wheel turns.
                    const btVector3 along = forward - w.contactNormal * forward.dot(w.contactNormal);
                    // An angle in radians: a speed of 20 over 0.02 with radius 0.4 turns the wheel
                    // by 1.
                    w.spinStep = along.dot(velocity) * kStep / w.radius;
                }
                // Applies on the ground and in the air alike; a wheel in the air has only last
                // step's turn to go on, so 0.5 becomes 0.495.
                w.spinStep *= kKept;
            }
            physics_detail::spinWheels(car.wheels, ChassisMotion(*car.body), kStep, kKept);
            SCOPED_TRACE(::testing::Message() << wheelCount << " wheels, trial " << trial);
            for (std::size_t i = 0; i < wheelCount; ++i)
                ASSERT_TRUE(sameBits(car.wheels[i].spinStep, reference[i].spinStep)) << "wheel " << i;
        }
    }
}

}  // namespace
}  // namespace tv::testing
