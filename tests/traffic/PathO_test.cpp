/*
 * Checks the debug drawing of a path: n points give n - 1 lines and n - 1 spheres, in the drawer's
 * colour. The points are gathered from the group's active descendants, and the caller's two
 * vectors receive the shapes.
 */
#include "traffic/PathO.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

using PathOTest = TrafficTest;

TEST_F(PathOTest, DrawsALineToEachNextPointAndASphereAroundEveryPointButTheFirst) {
    GameObject& group = pathGroup("Route", {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}});
    // A child of the third point becomes the fourth point, so nesting does not end the path; the
    // inactive object below adds none.
    GameObject& nested = scene().createObject("Nested", group.children()[2]);
    nested.transform().setPosition({5, 2, 30});
    scene().createObject("Hidden", &group).setActive(false);
    auto& drawer = group.addComponent<PathO>();
    drawer.RayColor = {1, 0.5f, 0, 1};

    std::vector<DebugLine> lines;
    std::vector<DebugSphere> spheres;
    drawer.drawPath(lines, spheres);

    ASSERT_EQ(drawer.path.size(), 4u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, glm::vec3(0, 0, 0));
    EXPECT_EQ(lines[0].to, glm::vec3(0, 0, 10));
    // The last line runs from (5, 0, 20) to the nested point's world position, not to an offset
    // from its parent.
    EXPECT_EQ(lines[2].to, glm::vec3(5, 2, 30));
    ASSERT_EQ(spheres.size(), 3u);
    EXPECT_EQ(spheres[0].center, glm::vec3(0, 0, 10));
    EXPECT_FLOAT_EQ(spheres[0].radius, 0.9f);
    EXPECT_EQ(spheres[2].color, glm::vec4(1, 0.5f, 0, 1));
}

TEST_F(PathOTest, DrawsNothingForAPathOfOnePointAndIsWhiteByDefault) {
    GameObject& group = pathGroup("Route", {{0, 0, 0}});
    auto& drawer = group.addComponent<PathO>();
    EXPECT_EQ(drawer.RayColor, glm::vec4(1));
    std::vector<DebugLine> lines;
    std::vector<DebugSphere> spheres;
    drawer.drawPath(lines, spheres);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(spheres.empty());
}

}  // namespace
}  // namespace tv::testing
