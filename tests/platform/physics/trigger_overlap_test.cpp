// The yes-or-no overlap of two boxes, checked against Bullet's own distance algorithm: the
// quick answer for a centre inside the other box must never disagree with the full test.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/trigger_overlap.hpp"

namespace tv::physics_detail {
namespace {

/// Bullet's answer for the same pair, far from any touching case the table holds.
bool referenceOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b,
                      const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, btVector3(1, 0, 0), result))
        return result.distance < a.getMargin() + b.getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

struct BoxPair {
    const char* what;
    btVector3 centreB;
    btScalar turnB;  ///< radians about the vertical axis
    bool overlap;
};

TEST(BoxOverlap, AgreesWithTheDistanceAlgorithmWhetherOrNotTheCentreIsInside) {
    // A long trigger (like a road section) and a car-sized box.
    btBoxShape trigger(btVector3(4, 2, 40));
    btBoxShape car(btVector3(1, 0.7f, 2.2f));
    const btTransform placeA(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(10, 0, 5));
    const BoxPair cases[] = {
        {"centre well inside", btVector3(0, 0, 10), 0.0f, true},
        {"centre inside, turned", btVector3(1, 0.5f, -20), 1.2f, true},
        {"centre just inside an end", btVector3(0, 0, 39.5f), 0.4f, true},
        {"centre outside, corner reaching in", btVector3(4.8f, 0, 0), 0.0f, true},
        {"centre outside beyond an end, overlapping", btVector3(0, 0, 41.5f), 0.0f, true},
        {"clear to the side", btVector3(7, 0, 0), 0.0f, false},
        {"clear by less than its half diagonal", btVector3(5.3f, 0, 0), 0.0f, false},
        {"clear by less than its half diagonal, turned", btVector3(6.5f, 0, 3), 0.5f, false},
        {"clear beyond an end, turned", btVector3(0, 0, 45), 0.8f, false},
        {"clear above", btVector3(0, 4, 0), 0.0f, false},
    };
    for (const BoxPair& c : cases) {
        SCOPED_TRACE(c.what);
        const btTransform placeB(placeA.getRotation() * btQuaternion(btVector3(0, 1, 0), c.turnB),
                                 placeA(c.centreB));
        const bool reference = referenceOverlap(trigger, placeA, car, placeB);
        ASSERT_EQ(reference, c.overlap) << "the table itself is wrong";
        EXPECT_EQ(convexOverlap(trigger, placeA, car, placeB), c.overlap);
        EXPECT_EQ(convexOverlap(car, placeB, trigger, placeA), c.overlap);
    }
}

}  // namespace
}  // namespace tv::physics_detail
