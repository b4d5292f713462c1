// Our stepping world leaves out parts of Bullet's step whose results nothing reads (the next
// place of a body that asked for no contacts ahead, the marks on static pieces) and keeps what it
// works out again and again (a damping's share kept per step): side by side with Bullet's own
// world, the same scene must move to the same bits, and a fast body that did ask for contacts
// ahead must still be stopped by them.
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/island_batch.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::testing {
namespace {

using physics_detail::SteppingWorld;

constexpr btScalar kStep = 1.0f / 50;
constexpr int kSteps = 60;
constexpr btScalar kWallX = 5;

/// A thin wall across +x, a floor, a fast small ball shot at the wall and a box dropped on the
/// floor, and three bodies falling high above it, in a world of type World.
template <class World>
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape wallShape{btVector3(0.05f, 5, 5)};
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btSphereShape ballShape{0.1f};
    btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape plankShape{btVector3(2, 0.1f, 0.4f)};
    btCollisionObject wall, floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::size_t firstFree = 0;  ///< the first of the bodies high above the floor

    /// Without `grounded`, the bodies high above the floor alone.
    explicit Scene(bool ballAsksForContactsAhead, bool grounded = true) {
        world.setGravity(btVector3(0, -9.81f, 0));
        wall.setCollisionShape(&wallShape);
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(kWallX, 1, 0)));
        world.addCollisionObject(&wall, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        if (grounded) {
            btRigidBody& ball = add(ballShape, 0.2f, btVector3(0, 1, 0.3f));
            ball.setLinearVelocity(btVector3(150, 0, 0));
            if (ballAsksForContactsAhead) {
                ball.setCcdMotionThreshold(0.05f);
                ball.setCcdSweptSphereRadius(0.1f);
            }
            btRigidBody& crate = add(crateShape, 40, btVector3(-3, 2, 0));
            crate.setAngularVelocity(btVector3(0.5f, 1, 0));
            // Damped as a car is, and a second one damped otherwise: each keeps its own share.
            crate.setDamping(0.02f, 0.05f);
            btRigidBody& slider = add(crateShape, 10, btVector3(3, 0.5f, -4));
            slider.setLinearVelocity(btVector3(-2, 0, 1));
            slider.setAngularVelocity(btVector3(0, 3, 0));
            slider.setDamping(0.3f, 0.6f);
        }
        firstFree = bodies.size();
        // High above the floor, touching nothing for the whole run: pushed and turned by forces
        // and torques every step (see push), one of them held to some axes, one spinning about
        // a lopsided shape's axes so that the gyroscopic term matters.
        btRigidBody& drifter = add(crateShape, 5, btVector3(0, 30, 0));
        drifter.setAngularVelocity(btVector3(1.5f, -0.25f, 2));
        btRigidBody& held = add(crateShape, 8, btVector3(10, 40, 5));
        held.setLinearFactor(btVector3(1, 0, 1));
        held.setAngularFactor(btVector3(0, 1, 0));
        held.setLinearVelocity(btVector3(0.5f, 0, -1));
        btRigidBody& spinner = add(plankShape, 12, btVector3(-10, 50, -5));
        spinner.setAngularVelocity(btVector3(4, 7, -3));
        spinner.setDamping(0.02f, 0.05f);
    }

    /// The forces and torques of a step, different each step.
    void push(int step) {
        const auto k = static_cast<btScalar>(step);
        for (std::size_t i = firstFree; i < bodies.size(); ++i) {
            const auto f = static_cast<btScalar>(i);
            bodies[i]->applyForce(btVector3(3 * f - k, 2 + k * 0.5f, -f), btVector3(0.1f * k, 0.3f, -0.2f));
            bodies[i]->applyTorque(btVector3(0.7f * k - f, f, 0.25f * k));
        }
    }

    btRigidBody& add(btCollisionShape& shape, btScalar mass, const btVector3& at) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    ~Scene() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeCollisionObject(&wall);
        world.removeCollisionObject(&floor);
    }
};

/// True when the two vectors are the same to the last bit (a zero's sign included).
bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

/// True when the two transforms are the same to the last bit.
bool sameBits(const btTransform& a, const btTransform& b) {
    for (int i = 0; i < 3; ++i)
        if (!sameBits(a.getBasis()[i], b.getBasis()[i]))
            return false;
    return sameBits(a.getOrigin(), b.getOrigin());
}

/// True when the two bodies stand and move the same to the last bit.
bool sameBits(const btRigidBody& a, const btRigidBody& b) {
    return sameBits(a.getWorldTransform(), b.getWorldTransform()) &&
           sameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
           sameBits(a.getAngularVelocity(), b.getAngularVelocity());
}

/// Steps both scenes kSteps times with the same pushes, every body the same to the bit after each.
void stepSideBySide(Scene<btDiscreteDynamicsWorld>& bullets, Scene<SteppingWorld>& ours) {
    for (int step = 0; step < kSteps; ++step) {
        bullets.push(step);
        ours.push(step);
        bullets.world.stepSimulation(kStep, 0);
        ours.world.stepSimulation(kStep, 0);
        for (std::size_t i = 0; i < ours.bodies.size(); ++i)
            ASSERT_TRUE(sameBits(*ours.bodies[i], *bullets.bodies[i]))
                << "body " << i << " after step " << step;
    }
}

class SteppingWorldTest : public ::testing::TestWithParam<bool> {};

TEST_P(SteppingWorldTest, MovesEveryBodyAsBulletsOwnStepDoes) {
    Scene<btDiscreteDynamicsWorld> bullets(GetParam());
    Scene<SteppingWorld> ours(GetParam());
    ASSERT_NO_FATAL_FAILURE(stepSideBySide(bullets, ours));
    const btScalar ballX = ours.bodies[0]->getWorldTransform().getOrigin().x();
    if (GetParam())
        EXPECT_LT(ballX, kWallX) << "the contacts ahead stop the ball at the wall";
    else
        EXPECT_GT(ballX, kWallX) << "without them the ball passes through (the scene shows the difference)";
}

TEST(SteppingWorldFreeBodies, MoveAsBulletsOwnStepMovesThem) {
    // A step in which nothing touches anything: the solver's whole work is the bodies' own.
    Scene<btDiscreteDynamicsWorld> bullets(false, false);
    Scene<SteppingWorld> ours(false, false);
    ASSERT_EQ(ours.bodies.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(stepSideBySide(bullets, ours));
    EXPECT_NE(ours.bodies[2]->getAngularVelocity(), btVector3(4, 7, -3)) << "the spinner's spin changed";
    EXPECT_EQ(ours.bodies[1]->getLinearVelocity().y(), 0) << "the held body moves along its free axes alone";
}

TEST(SteppingWorldFreeBodies, GyroscopicTermIsBulletsToTheBit) {
    // Lopsided bodies turned and spun every way, some with an axis the solver treats as rigid
    // (no inverse inertia about it), each step length the game may use.
    std::mt19937 random(7);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    btBoxShape shape(btVector3(2, 0.3f, 0.9f));
    for (int trial = 0; trial < 2000; ++trial) {
        btVector3 inertia;
        shape.calculateLocalInertia(50 + 40 * unit(random), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(10, nullptr, &shape, inertia);
        const btVector3 axis = btVector3(unit(random), unit(random), unit(random)) + btVector3(0, 0.01f, 0);
        info.m_startWorldTransform.setRotation(btQuaternion(axis.normalized(), 3.2f * unit(random)));
        btRigidBody body(info);
        body.setAngularVelocity(btVector3(unit(random), unit(random), unit(random)) *
                                (trial % 3 == 0 ? 0.1f : 9));
        if (trial % 7 == 0)
            body.setInvInertiaDiagLocal(
                btVector3(body.getInvInertiaDiagLocal().x(), 0, body.getInvInertiaDiagLocal().z()));
        const btScalar dt = trial % 2 ? kStep : kStep / 3;
        ASSERT_TRUE(sameBits(physics_detail::gyroscopicImpulse(body, dt),
                             body.computeGyroscopicImpulseImplicit_Body(dt)))
            << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(BallWithAndWithoutContactsAhead, SteppingWorldTest, ::testing::Bool());

}  // namespace
}  // namespace tv::testing
