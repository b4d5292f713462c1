#include <gtest/gtest.h>

#include "platform/physics/physics_internal.hpp"

namespace tv::testing {
namespace {

TEST(BoxHalfExtentsTest, EqualsBulletsOwnReadingBitForBitWhateverTheMarginAndScale) {
    struct Case {
        btVector3 half;
        btScalar margin;
        btVector3 scale;
    };
    const Case cases[] = {
        {{1, 0.7f, 2.25f}, 0.04f, {1, 1, 1}},    // Bullet's default margin
        {{0.3f, 0.3f, 0.3f}, 0.0f, {1, 1, 1}},   // no margin at all
        {{2, 1, 4.5f}, 0.01f, {1.5f, 0.5f, 2}},  // a scaled collider
        {{0.05f, 3, 0.05f}, 0.2f, {1, 1, 1}},    // a margin larger than the box is thin
    };
    for (const Case& c : cases) {
        btBoxShape box(c.half);
        box.setMargin(c.margin);
        box.setLocalScaling(c.scale);
        const btVector3 ours = physics_detail::boxHalfExtents(box);
        const btVector3 bullets = box.getHalfExtentsWithMargin();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ours[i], bullets[i]) << "axis " << i << " of a box " << c.half.x();
    }
}

}  // namespace
}  // namespace tv::testing
