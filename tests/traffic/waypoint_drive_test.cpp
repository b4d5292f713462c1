/*
 * Checks waypoint::headingTowards, which hands back a quaternion through its last argument and
 * returns whether a heading exists. A table of point pairs is compared with a turn worked out
 * separately from atan2, and the pairs with a straight-back or vanishing flat direction are tested
 * apart.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "traffic/waypoint_drive.hpp"

namespace tv::testing {
namespace {

struct HeadingCase {
    const char* name;
    glm::vec3 from, to;
};

// Each direction's heading is the turn about the vertical axis by atan2(x, z): it takes +z to
// the flat direction, whatever the height between the points, and keeps "up" up.
TEST(WaypointHeadingTest, TurnsAboutTheVerticalAxisOntoTheFlatDirection) {
    // The two nearly backwards rows sit either side of the half turn, where atan2 jumps between
    // almost pi and almost -pi.
    const HeadingCase cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 10}},
        {"right", {0, 0, 0}, {10, 0, 0}},
        {"left", {0, 0, 0}, {-10, 0, 0}},
        {"along the level roads", {5, 1, 5}, {-7, 1, -18}},
        {"climbing", {0, 0, 0}, {3, 40, 4}},
        {"far off the origin", {1.0e4f, 0, -2.0e4f}, {1.0e4f + 3, 2, -2.0e4f + 0.5f}},
        {"nearly backwards, right", {0, 0, 0}, {1.0e-4f, 0, -1}},
        {"nearly backwards, left", {0, 0, 0}, {-1.0e-4f, 0, -1}},
        {"a hair's breadth", {0, 0, 0}, {2.0e-6f, 0, 1.0e-6f}},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        glm::quat heading;
        // A false return ends the whole test, skipping later rows, because the checks below read
        // heading.
        ASSERT_TRUE(waypoint::headingTowards(c.from, c.to, heading));
        // Height is dropped: "climbing" gives (3, 4), normalized to (0.6, 0.8), with z held in
        // flat.y.
        const glm::vec2 flat = glm::normalize(glm::vec2(c.to.x - c.from.x, c.to.z - c.from.z));
        const glm::quat reference = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
        // A quaternion and its negative are the same rotation, so the sign is ignored.
        EXPECT_NEAR(std::fabs(glm::dot(heading, reference)), 1.0f, 1e-6f);
        EXPECT_NEAR(glm::length(heading), 1.0f, 1e-6f);
        const glm::vec3 forward = heading * glm::vec3(0, 0, 1);
        EXPECT_NEAR(forward.x, flat.x, 1e-5f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
        EXPECT_NEAR(forward.z, flat.y, 1e-5f);
        EXPECT_NEAR((heading * glm::vec3(0, 1, 0)).y, 1.0f, 1e-6f);
    }
}

TEST(WaypointHeadingTest, StraightBackIsHalfATurnAndStraightUpOrOnThePointIsNoHeading) {
    glm::quat heading;
    ASSERT_TRUE(waypoint::headingTowards({0, 0, 0}, {0, 0, -5}, heading));
    const glm::vec3 forward = heading * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, -1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(heading.y), 1.0f, 1e-6f);

    // Both pairs share x and z, so no flat direction remains, even with 7 units of climb.
    EXPECT_FALSE(waypoint::headingTowards({1, 0, 1}, {1, 9, 1}, heading));
    EXPECT_FALSE(waypoint::headingTowards({1, 2, 1}, {1, 2, 1}, heading));
}

}  // namespace
}  // namespace tv::testing
