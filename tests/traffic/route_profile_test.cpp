#include "traffic/route_profile.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tv {
namespace {

// A round hill 12 high and 400 long, as a road over a rise runs.
float hill(float z) {
    return 12.0f * std::pow(std::sin(3.14159265f * std::clamp(z, 0.0f, 400.0f) / 400.0f), 2.0f);
}

std::vector<glm::vec3> overTheHill(float spacing) {
    std::vector<glm::vec3> points;
    for (float z = 0; z <= 400.01f; z += spacing)
        points.push_back({0, hill(z), z});
    return points;
}

TEST(RouteProfile, MeasuresProgressAlongTheRouteAndDistanceOffItsLine) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {0, 5, 30}, {40, 5, 60}};
    const RouteProfile route(points);
    EXPECT_FLOAT_EQ(route.length(), 80.0f);  // level distances: 30, then 50
    EXPECT_FLOAT_EQ(route.along(1), 30.0f);
    EXPECT_FLOAT_EQ(route.progress({0, 9, 20}, 1), 20.0f);  // heights do not count
    EXPECT_FLOAT_EQ(route.progress({8, 0, 36}, 2), 40.0f);  // 40 short of the last point
    EXPECT_FLOAT_EQ(route.progress({0, 0, -5}, 0), -5.0f);  // short of the first point
    EXPECT_FLOAT_EQ(route.across({3, 0, 12}, 1), 3.0f);     // to the right, heading up z
    EXPECT_FLOAT_EQ(route.across({-2, 0, 50}, 0), -2.0f);   // the first point: on the first leg's line
    EXPECT_NEAR(route.across({4, 0, 33}, 2), 0.0f, 1e-4f);  // on the second leg's line
    EXPECT_NEAR(route.across({40, 0, 30}, 2), 24.0f, 1e-4f);
    glm::vec2 right;
    EXPECT_EQ(route.lineAt(55, right), glm::vec3(20, 5, 45));
    EXPECT_NEAR(right.x, 0.6f, 1e-6f);
    EXPECT_NEAR(right.y, -0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(route.progress({0, 0, 0}, 7), 0.0f);  // no such point
}

TEST(RouteProfile, HeightsPassThroughThePointsAndFollowARoundHillBetweenThem) {
    const RouteProfile route(overTheHill(36));
    for (int i = 0; i < route.size(); ++i)
        EXPECT_NEAR(route.heightAt(route.along(i), i).height, hill(route.along(i)), 1e-4f);
    // Between points 36 apart the curve stays within a few centimetres of the hill (a straight
    // line between them would sit up to 0.3 under the crest), whatever point a car makes for.
    float worst = 0, worstGrade = 0;
    for (float s = 0; s <= route.length(); s += 1.5f) {
        const int hint = std::min(static_cast<int>(s / 36) + 1, route.size() - 1);
        worst = std::max(worst, std::fabs(route.heightAt(s, hint).height - hill(s)));
        const float grade = (hill(s + 0.01f) - hill(s - 0.01f)) / 0.02f;
        if (s > 1 && s < route.length() - 1)
            worstGrade = std::max(worstGrade, std::fabs(route.heightAt(s, hint).grade - grade));
        // A far-off hint finds the same leg.
        EXPECT_FLOAT_EQ(route.heightAt(s, 0).height, route.heightAt(s, hint).height);
    }
    EXPECT_LT(worst, 0.05f);
    EXPECT_LT(worstGrade, 0.01f);
}

TEST(RouteProfile, TheRoadUnderTheRouteGivesHeightsAcrossItsLineAndItsGrade) {
    const std::vector<glm::vec3> points{{0, 0.6f, 0}, {0, 2.6f, 40}};
    RouteProfile route(points);
    EXPECT_FALSE(route.hasRoad());
    EXPECT_NEAR(route.roadAt(20, 3).height, 1.6f, 1e-5f);  // the route's own height without it
    // A road climbing 1 in 20, falling 4 in 100 to the right of the line.
    std::vector<RouteProfile::RoadSample> road;
    for (float s = 0; s <= 40; s += 4)
        road.push_back({s / 20, -0.04f});
    route.setRoad(road, 4);
    ASSERT_TRUE(route.hasRoad());
    const RouteProfile::Height at = route.roadAt(21, 2.5f, 1);
    EXPECT_NEAR(at.height, 1.05f - 0.1f, 1e-5f);
    EXPECT_NEAR(at.grade, 0.05f, 1e-5f);
    EXPECT_NEAR(route.roadAt(90, 0).height, 2.0f, 1e-5f);  // held at the end
}

TEST(RouteProfile, HoldsTheEndHeightsBeyondTheRouteAndCopesWithFewPoints) {
    const RouteProfile route(overTheHill(100));
    EXPECT_FLOAT_EQ(route.heightAt(-20).height, hill(0));
    EXPECT_FLOAT_EQ(route.heightAt(900, 3).height, hill(400));
    EXPECT_FLOAT_EQ(route.heightAt(900).grade, 0.0f);
    const std::vector<glm::vec3> one{{1, 2, 3}};
    const RouteProfile single(one);
    EXPECT_FLOAT_EQ(single.length(), 0.0f);
    EXPECT_FLOAT_EQ(single.heightAt(10).height, 2.0f);
    EXPECT_FLOAT_EQ(RouteProfile().heightAt(5).height, 0.0f);
}

}  // namespace
}  // namespace tv
