// A body's broadphase box is worked out by the world itself: it must be Bullet's to the bit, for
// a body at rest or turning, headed somewhere or teleported, kinematic or simulated, with one
// part or several, or none.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/body_shape.hpp"

namespace tv::testing {
namespace {

using physics_detail::BodyShape;
using physics_detail::updateBodyBox;

bool sameBits(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z() && std::signbit(a.x()) == std::signbit(b.x()) &&
           std::signbit(a.y()) == std::signbit(b.y()) && std::signbit(a.z()) == std::signbit(b.z());
}

btTransform randomPlace(std::mt19937& random) {
    std::uniform_real_distribution<float> along(-300, 300), angle(-3.1416f, 3.1416f);
    btQuaternion r;
    r.setEulerZYX(angle(random), angle(random), angle(random));
    return btTransform(r, btVector3(along(random), along(random), along(random)));
}

/// A compound of `parts` boxes of random sizes, places and margins.
struct RandomBody {
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    BodyShape shape;
    btCompoundShape plain{true};
    RandomBody(std::mt19937& random, int parts) {
        std::uniform_real_distribution<float> size(0.1f, 3), offset(-2, 2), margin(0, 0.04f);
        for (int i = 0; i < parts; ++i) {
            boxes.push_back(
                std::make_unique<btBoxShape>(btVector3(size(random), size(random), size(random))));
            boxes.back()->setMargin(margin(random));
            btQuaternion r;
            r.setEulerZYX(offset(random), offset(random), offset(random));
            const btTransform at(r, btVector3(offset(random), offset(random), offset(random)));
            shape.addChildShape(at, boxes.back().get());
            plain.addChildShape(at, boxes.back().get());
        }
    }
};

TEST(BodyShape, PlacedBoxIsBulletsCompoundBoxToTheBit) {
    std::mt19937 random(11);
    for (int parts : {0, 1, 2, 5}) {
        SCOPED_TRACE(parts);
        RandomBody body(random, parts);
        for (int i = 0; i < 500; ++i) {
            const btTransform place = randomPlace(random);
            btVector3 low, high, bulletLow, bulletHigh;
            body.shape.placedBox(place, low, high);
            body.plain.getAabb(place, bulletLow, bulletHigh);
            ASSERT_TRUE(sameBits(low, bulletLow) && sameBits(high, bulletHigh)) << "placement " << i;
        }
    }
}

TEST(BodyShape, BodysBroadphaseBoxIsTheOneBulletWouldGiveIt) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    std::mt19937 random(5);
    RandomBody shapes(random, 2);
    btVector3 inertia;
    shapes.shape.calculateLocalInertia(800, inertia);
    btRigidBody car(btRigidBody::btRigidBodyConstructionInfo(800, nullptr, &shapes.shape, inertia));
    btRigidBody mover(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shapes.shape));
    mover.setCollisionFlags(mover.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addRigidBody(&car);
    world.addRigidBody(&mover);
    for (btRigidBody* body : {&car, &mover}) {
        SCOPED_TRACE(body == &car ? "simulated" : "kinematic");
        for (int i = 0; i < 300; ++i) {
            // Where it stands and where it is headed: a step apart, or (a teleport) far apart.
            const btTransform place = randomPlace(random);
            btTransform ahead = place;
            if (i % 3 == 0)
                ahead = randomPlace(random);
            else if (i % 3 == 1)
                ahead.setOrigin(place.getOrigin() + btVector3(0.3f, -0.01f, 0.2f));
            body->setWorldTransform(place);
            body->setInterpolationWorldTransform(ahead);
            world.updateSingleAabb(body);
            const btBroadphaseProxy& proxy = *body->getBroadphaseHandle();
            const btVector3 bulletLow = proxy.m_aabbMin, bulletHigh = proxy.m_aabbMax;
            // Moved off first, so that the box must be made again rather than left as it was.
            body->setWorldTransform(btTransform::getIdentity());
            world.updateSingleAabb(body);
            body->setWorldTransform(place);
            updateBodyBox(world, *body);
            ASSERT_TRUE(sameBits(proxy.m_aabbMin, bulletLow) && sameBits(proxy.m_aabbMax, bulletHigh))
                << "placement " << i;
        }
    }
    world.removeRigidBody(&car);
    world.removeRigidBody(&mover);
}

}  // namespace
}  // namespace tv::testing
