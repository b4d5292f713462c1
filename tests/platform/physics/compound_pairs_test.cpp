// A car's compound beside a barrier or a piece of road is told apart ahead of Bullet's pass only
// when that pass would test none of its parts: side by side with Bullet's own compound
// algorithm, over many random placements, every pair called apart must leave Bullet's pass with
// no part tested (no contact manifold made), and most pairs Bullet finds nothing in must be told.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.hpp"
#include "platform/physics/compound_pairs.hpp"

namespace tv::testing {
namespace {

using physics_detail::compoundOf;
using physics_detail::partsApart;

/// A car's body as the world builds one: a compound of a long low box and a cabin on it.
struct CarShape {
    btBoxShape body{btVector3(0.9f, 0.3f, 2.0f)};
    btBoxShape cabin{btVector3(0.8f, 0.3f, 1.0f)};
    btCompoundShape compound;
    CarShape() {
        body.setMargin(0.04f);
        cabin.setMargin(0.04f);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)), &body);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.7f, -0.3f)), &cabin);
    }
};

/// A strip of road: two triangles, 4 wide and 30 long.
struct RoadShape {
    btTriangleMesh mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    RoadShape() {
        const btVector3 a(-2, 0, -15), b(2, 0, -15), c(2, 0, 15), d(-2, 0, 15);
        mesh.addTriangle(a, b, c);
        mesh.addTriangle(a, c, d);
        shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
    }
};

btTransform randomPlace(std::mt19937& random, float reach) {
    std::uniform_real_distribution<float> along(-reach, reach), turn(-3.1416f, 3.1416f), tilt(-0.3f, 0.3f);
    btQuaternion r;
    r.setEulerZYX(tilt(random), turn(random), tilt(random));
    return btTransform(r, btVector3(along(random), along(random) * 0.3f, along(random)));
}

struct Tally {
    int calledApart = 0;
    int bulletFoundNothing = 0;
    int bulletTestedParts = 0;
};

/// Places the car at random around `other` (a static piece at the origin, its box in the world as
/// Bullet makes it), and runs Bullet's compound pass over each placement whose boxes meet.
Tally compareWithBullet(btCollisionShape& other, unsigned seed) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    CarShape car;
    btCollisionObject carObject, otherObject;
    carObject.setCollisionShape(&car.compound);
    otherObject.setCollisionShape(&other);
    btQuaternion slant;
    slant.setEulerZYX(0, 0.6f, 0);  // a barrier or road running at a slant to the world's axes
    otherObject.setWorldTransform(btTransform(slant, btVector3(0, 0, 0)));
    btVector3 otherLow, otherHigh;
    other.getAabb(otherObject.getWorldTransform(), otherLow, otherHigh);

    std::mt19937 random(seed);
    Tally tally;
    for (int i = 0; i < 4000; ++i) {
        carObject.setWorldTransform(randomPlace(random, 12));
        btVector3 carLow, carHigh;
        car.compound.getAabb(carObject.getWorldTransform(), carLow, carHigh);
        if (!TestAabbAgainstAabb2(carLow, carHigh, otherLow, otherHigh))
            continue;  // such pairs never reach the test
        EXPECT_EQ(compoundOf(carObject, otherObject), &carObject);
        EXPECT_EQ(compoundOf(otherObject, carObject), &carObject);
        const bool apart = partsApart(carObject, otherObject, otherLow, otherHigh);

        btCollisionObjectWrapper carWrap(nullptr, &car.compound, &carObject, carObject.getWorldTransform(),
                                         -1, -1);
        btCollisionObjectWrapper otherWrap(nullptr, &other, &otherObject, otherObject.getWorldTransform(), -1,
                                           -1);
        btCollisionAlgorithm* algorithm =
            dispatcher.findAlgorithm(&carWrap, &otherWrap, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        btManifoldResult result(&carWrap, &otherWrap);
        algorithm->processCollision(&carWrap, &otherWrap, btDispatcherInfo(), &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        const bool tested = manifolds.size() > 0;
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);

        if (apart) {
            EXPECT_FALSE(tested) << "called apart, yet Bullet tested a part, placement " << i;
        }
        tally.calledApart += apart;
        tally.bulletTestedParts += tested;
        tally.bulletFoundNothing += !tested;
    }
    return tally;
}

TEST(CompoundPairs, ACompoundIsCalledApartFromAPieceOnlyWhenBulletWouldTestNoPartAgainstIt) {
    btBoxShape barrier(btVector3(0.2f, 0.6f, 15));
    barrier.setMargin(0.04f);
    RoadShape road;
    struct Case {
        const char* name;
        btCollisionShape* shape;
    };
    for (const Case& k : {Case{"barrier", &barrier}, Case{"road", road.shape.get()}}) {
        SCOPED_TRACE(k.name);
        const Tally tally = compareWithBullet(*k.shape, 7);
        // Both outcomes come up often enough for the comparison to mean something...
        EXPECT_GT(tally.bulletTestedParts, 100);
        EXPECT_GT(tally.bulletFoundNothing, 100);
        // ... and the test pays: most pairs Bullet would pass over for nothing are told.
        EXPECT_GT(tally.calledApart, tally.bulletFoundNothing * 3 / 4);
    }
}

TEST(CompoundPairs, OnlyAPairOfACompoundAndASingleShapeHasACompoundSide) {
    CarShape car, other;
    btBoxShape box(btVector3(1, 1, 1));
    btCollisionObject a, b, c;
    a.setCollisionShape(&car.compound);
    b.setCollisionShape(&other.compound);
    c.setCollisionShape(&box);
    EXPECT_EQ(compoundOf(a, b), nullptr);
    EXPECT_EQ(compoundOf(c, c), nullptr);
    EXPECT_EQ(compoundOf(c, a), &a);
}

class CompoundBesideBarrierTest : public PhysicsTest {};

// In a world: a two-part car glides beside a barrier laid at a slant (their boxes meet for many
// steps while no part comes near it), then drifts into it: the barrier must still stop it and
// report the hit, however long the pair was passed over before.
TEST_F(CompoundBesideBarrierTest, ABarrierPassedOverForManyStepsStillStopsTheCarDriftingIntoIt) {
    const glm::quat slant = glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 1, 0));
    const glm::vec3 along = slant * glm::vec3(0, 0, 1), across = slant * glm::vec3(1, 0, 0);
    GameObject& barrier = box("Barrier", {0, 1, 0}, {0.4f, 2, 60});
    barrier.transform().setRotation(slant);
    GameObject& car = scene().createObject("Car");
    car.transform().setPosition(-along * 20.0f + across * 2.6f + glm::vec3(0, 1, 0));
    car.transform().setRotation(slant);
    car.addComponent<BoxCollider>(glm::vec3(1.8f, 0.6f, 4.0f), glm::vec3(0, 0, 0));
    car.addComponent<BoxCollider>(glm::vec3(1.6f, 0.5f, 2.0f), glm::vec3(0, 0.55f, -0.3f));
    auto& log = car.addComponent<ContactLog>();
    Rigidbody& rb = body(car, 1000);
    rb.setUseGravity(false);
    rb.setVelocity(along * 12.0f);
    const auto sideOfBarrier = [&] {
        return glm::dot(car.transform().position() - barrier.transform().position(), across);
    };
    steps(60);  // beside it: a part's edge stays over a metre from the barrier's face
    EXPECT_TRUE(log.entries.empty());
    EXPECT_GT(sideOfBarrier(), 2.0f);
    rb.setVelocity(along * 12.0f - across * 3.0f);
    steps(50);
    ASSERT_FALSE(log.entries.empty()) << "the drift into the barrier is reported";
    EXPECT_EQ(log.entries.front(), "hit:Barrier");
    EXPECT_GT(sideOfBarrier(), 0.2f + 0.9f - 0.1f)
        << "held on its own side, half its width off the barrier's face";
}

}  // namespace
}  // namespace tv::testing
