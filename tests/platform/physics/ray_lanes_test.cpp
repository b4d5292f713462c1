// Four rays judged against a box at once must get, ray by ray, the verdict each ray's own box
// test gives, for every closest hit so far: the wheel rays read these verdicts instead of
// testing their boxes themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/physics/ray_lanes.hpp"

namespace tv::testing {
namespace {

using physics_detail::RayLanes;
using physics_detail::RaySlabs;

/// Every lane's verdict against what its ray's own test says, for a spread of closest hits.
void expectSameVerdicts(const RayLanes& lanes, int count, const btVector3* from, const btVector3* to,
                        const btDbvtVolume& box) {
    RayLanes::Verdict verdict;
    ASSERT_TRUE(lanes.verdict(box, verdict));
    for (int lane = 0; lane < count; ++lane) {
        const RaySlabs ray = RaySlabs::of(from[lane], to[lane]);
        for (const btScalar closest : {1.0f, 0.75f, 0.5f, 0.3f, 0.1f, 1e-4f}) {
            SCOPED_TRACE(closest);
            EXPECT_EQ(verdict.crosses(lane, closest), ray.crosses(box, closest)) << "lane " << lane;
        }
        // The enter fraction itself decides the ties with the closest hit.
        if (verdict.crossed >> lane & 1u) {
            const btScalar enter = verdict.enter[lane];
            EXPECT_TRUE(verdict.crosses(lane, enter));
            EXPECT_TRUE(ray.crosses(box, enter));
            if (enter > 0) {
                EXPECT_FALSE(ray.crosses(box, std::nextafter(enter, btScalar(0))));
            }
        }
    }
}

TEST(RayLanesTest, FourRaysJudgedAtOnceGetEachRaysOwnVerdict) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-3, 3), size(0.01f, 2), tilt(-0.3f, 0.3f);
    std::uniform_int_distribution<int> rays(1, RayLanes::kLanes), kind(0, 5);
    int crossed = 0, judged = 0;
    for (int round = 0; round < 3000; ++round) {
        const int count = rays(random);
        btVector3 from[RayLanes::kLanes], to[RayLanes::kLanes];
        const btVector3 low(place(random), place(random), place(random));
        const btVector3 high = low + btVector3(size(random), size(random), size(random));
        for (int i = 0; i < count; ++i) {
            from[i] = btVector3(place(random), place(random) + 1, place(random));
            switch (kind(random)) {
                case 0:  // straight down: no run along x or z
                    to[i] = from[i] - btVector3(0, 0.7f, 0);
                    break;
                case 1:  // from a face of the box, down through it
                    from[i].setY(high.y());
                    to[i] = from[i] + btVector3(tilt(random), -1, tilt(random));
                    break;
                case 2:  // ending on a face of the box
                    to[i] = btVector3(from[i].x(), low.y(), from[i].z());
                    break;
                case 3:  // along an edge of the box
                    from[i] = btVector3(low.x(), high.y() + 0.5f, low.z());
                    to[i] = btVector3(low.x(), low.y() - 0.5f, low.z());
                    break;
                default:  // any way
                    to[i] = from[i] + btVector3(place(random), place(random), place(random));
                    break;
            }
        }
        RayLanes lanes;
        ASSERT_TRUE(lanes.set(count, from, to));
        for (int i = 0; i < count; ++i)
            EXPECT_GE(lanes.laneOf(from[i], to[i]), 0);
        // The box as it is, flat as a sheet, and shrunk to a point.
        const btVector3 sheetHigh(high.x(), low.y(), high.z());
        for (const btDbvtVolume& box : {btDbvtVolume::FromMM(low, high), btDbvtVolume::FromMM(low, sheetHigh),
                                        btDbvtVolume::FromMM(low, low)}) {
            expectSameVerdicts(lanes, count, from, to, box);
            RayLanes::Verdict v;
            lanes.verdict(box, v);
            crossed += v.crossed != 0 ? 1 : 0;
            ++judged;
        }
        if (::testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(crossed, judged / 10) << "many boxes were crossed";
    EXPECT_LT(crossed, judged * 9 / 10) << "and many were not";
}

TEST(RayLanesTest, RaysOrBoxesWhoseNumbersAreNotFiniteAreLeftToEachRay) {
    const btVector3 from[2] = {btVector3(0, 1, 0), btVector3(1, 1, 0)};
    const btVector3 to[2] = {btVector3(0, 0, 0), btVector3(1, 0, 0)};
    RayLanes lanes;
    ASSERT_TRUE(lanes.set(2, from, to));
    EXPECT_EQ(lanes.laneOf(from[1], to[1]), 1);
    EXPECT_EQ(lanes.laneOf(from[1], to[0]), -1) << "a ray not set has no lane";
    RayLanes::Verdict v;
    const btScalar inf = std::numeric_limits<btScalar>::infinity();
    EXPECT_FALSE(lanes.verdict(btDbvtVolume::FromMM(btVector3(-inf, -1, -1), btVector3(1, 1, 1)), v));

    // A run along x so small that its inverse is infinite.
    const btVector3 tinyFrom[1] = {btVector3(0, 1, 0)};
    const btVector3 tinyTo[1] = {btVector3(std::numeric_limits<btScalar>::denorm_min(), 0, 0)};
    EXPECT_FALSE(lanes.set(1, tinyFrom, tinyTo));
    EXPECT_EQ(lanes.laneOf(from[0], to[0]), -1) << "no rays are kept";
    const btVector3 nanTo[1] = {btVector3(std::nanf(""), 0, 0)};
    EXPECT_FALSE(lanes.set(1, tinyFrom, nanTo));
}

}  // namespace
}  // namespace tv::testing
