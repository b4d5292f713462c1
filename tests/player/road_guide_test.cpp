#include "player/road_guide.hpp"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// A road that winds and then turns back on itself in a hairpin, its two legs 12 units apart:
// a point between them lies near both, and only the search from where it was tells them apart.
std::vector<glm::vec3> windingRoadWithHairpin() {
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 40; ++i) {
        const float z = 8.0f * static_cast<float>(i);
        points.push_back({18 * std::sin(z / 60), 0.3f * static_cast<float>(i % 5), z});
    }
    const glm::vec3 turn = points.back();
    for (int i = 1; i <= 8; ++i) {
        const float a = glm::pi<float>() * static_cast<float>(i) / 8;
        points.push_back(turn + glm::vec3(6 - 6 * std::cos(a), 0, 6 * std::sin(a)));
    }
    const glm::vec3 back = points.back();
    for (int i = 1; i <= 30; ++i)
        points.push_back(back - glm::vec3(0, 0, 8.0f * static_cast<float>(i)));
    return points;
}

/// The nearest distance, seen from above, from `p` to the pieces `first` .. `last` of the line
/// through `points` (the first and last pieces of an open line going on straight), in doubles.
double nearestOnPieces(const std::vector<glm::vec3>& points, bool open, const glm::vec3& p, int first,
                       int last) {
    double best = std::numeric_limits<double>::max();
    const int count = static_cast<int>(points.size()) - 1;
    for (int i = first; i <= last; ++i) {
        const glm::dvec2 a(points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].z);
        const glm::dvec2 b(points[static_cast<std::size_t>(i + 1)].x,
                           points[static_cast<std::size_t>(i + 1)].z);
        const glm::dvec2 q(p.x, p.z);
        const double span = glm::length(b - a);
        double t = glm::dot(q - a, (b - a) / span);
        if (!(open && i == 0))
            t = std::max(t, 0.0);
        if (!(open && i == count - 1))
            t = std::min(t, span);
        best = std::min(best, glm::length(q - (a + (b - a) / span * t)));
    }
    return best;
}

class RoadGuideLocating : public GameTest {
  protected:
    RoadGuide& buildRoad(const std::vector<glm::vec3>& points, bool loop) {
        RoadGuide* built = nullptr;
        load("Road", [&](Scene& s) {
            GameObject& line = s.createObject("Line");
            for (const glm::vec3& p : points)
                s.createObject("P", &line).transform().setPosition(p);
            built = &s.createObject("RoadGuide").addComponent<RoadGuide>();
            built->PathGroup = &line;
            built->loop = loop;
            built->build();
        });
        return *built;
    }
};

// Pieces far off are passed over on a cheap bound: the place found must still be the nearest of
// the pieces searched, on and off the road, at the ends and in the hairpin.
TEST_F(RoadGuideLocating, TheSearchFromTheLastSegmentFindsTheNearestPieceOfItsStretch) {
    const std::vector<glm::vec3> points = windingRoadWithHairpin();
    const RoadGuide& road = buildRoad(points, false);
    const int count = static_cast<int>(points.size()) - 1;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> offset(-9, 9);
    for (int n = 0; n < 4000; ++n) {
        const int segment = static_cast<int>(random() % static_cast<unsigned>(count));
        const glm::vec3& a = points[static_cast<std::size_t>(segment)];
        const glm::vec3 p = a + glm::vec3(offset(random), offset(random), offset(random));
        const RoadGuide::Place place = road.locate(p, segment);
        // The search looks two segments back and twelve ahead of the one it is given.
        const double nearest =
            nearestOnPieces(points, true, p, std::max(segment - 2, 0), std::min(segment + 12, count - 1));
        const glm::vec3 foot = road.pointAt(place.s, 0);
        const double found = glm::length(glm::dvec2(p.x - foot.x, p.z - foot.z));
        ASSERT_NEAR(found, nearest, 1e-3) << "point " << n << " from segment " << segment;
    }
}

TEST_F(RoadGuideLocating, BetweenTheLegsOfAHairpinItKeepsToTheLegItWasOn) {
    const std::vector<glm::vec3> points = windingRoadWithHairpin();
    const RoadGuide& road = buildRoad(points, false);
    // Level with the 30th point, nearer the returning leg (about 11 units across) than its own.
    const glm::vec3 p = points[30] + glm::vec3(6.5f, 0, 0);
    const RoadGuide::Place onOutward = road.locate(p, 29);
    EXPECT_LT(onOutward.s, 260) << "still on the way out";
    EXPECT_NEAR(std::fabs(onOutward.x), 6.5f, 0.5f);
    // The whole line searched: the nearest piece wins wherever it is.
    const RoadGuide::Place anywhere = road.locate(p);
    EXPECT_GT(anywhere.s, 400) << "on the way back";
    EXPECT_NEAR(std::fabs(anywhere.x),
                nearestOnPieces(points, true, p, 0, static_cast<int>(points.size()) - 2), 1e-3);
}

TEST_F(RoadGuideLocating, BeyondTheEndsOfAnOpenRoadTheLineGoesOnStraight) {
    const std::vector<glm::vec3> points = windingRoadWithHairpin();
    const RoadGuide& road = buildRoad(points, false);
    const glm::vec3 before = points[0] - road.directionAt(0) * 50.0f;
    EXPECT_NEAR(road.locate(before, 0).s, -50, 0.01f);
    const glm::vec3 after = points.back() - glm::vec3(0, 0, 40);
    EXPECT_NEAR(road.locate(after, static_cast<int>(points.size()) - 3).s, road.length() + 40, 0.01f);
}

// Round a long loop and round one shorter than the stretch searched alike.
TEST_F(RoadGuideLocating, OnALoopTheSearchWrapsPastTheClosingPiece) {
    for (const int pieces : {36, 9}) {
        std::vector<glm::vec3> ring;
        for (int i = 0; i < pieces; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(pieces);
            ring.push_back({60 * std::cos(a), 0, 60 * std::sin(a)});
        }
        const RoadGuide& road = buildRoad(ring, true);
        std::vector<glm::vec3> closed = ring;
        closed.push_back(ring.front());
        std::mt19937 random(11);
        std::uniform_real_distribution<float> angle(0, glm::two_pi<float>()), radius(52, 68);
        for (int n = 0; n < 2000; ++n) {
            const float a = angle(random), r = radius(random);
            const glm::vec3 p(r * std::cos(a), 0, r * std::sin(a));
            const int near = static_cast<int>(a / glm::two_pi<float>() * static_cast<float>(pieces)) % pieces;
            // Known a few segments back: the nearest piece lies in the runs of pieces further on.
            const int behind = static_cast<int>(random() % static_cast<unsigned>(std::min(9, pieces)));
            const RoadGuide::Place place = road.locate(p, (near + pieces - behind) % pieces);
            const glm::vec3 foot = road.pointAt(place.s, 0);
            const double found = glm::length(glm::dvec2(p.x - foot.x, p.z - foot.z));
            ASSERT_NEAR(found, nearestOnPieces(closed, false, p, 0, pieces - 1), 1e-3)
                << "point " << n << " of " << pieces << " pieces";
        }
    }
}

// A place's own segment is where the walk to a segment starts: from any segment it must end
// where the search of the whole line does, on the points themselves and past the ends too, on
// an open road and round a loop, for the direction, the point across and the bends ahead alike.
TEST_F(RoadGuideLocating, WhatIsFoundFromANearbySegmentIsWhatTheWholeLineGives) {
    std::vector<glm::vec3> ring;
    for (int i = 0; i < 36; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 36;
        ring.push_back({60 * std::cos(a), 0, 60 * std::sin(a)});
    }
    const struct {
        std::vector<glm::vec3> points;
        bool loop;
    } roads[] = {{windingRoadWithHairpin(), false}, {ring, true}};
    for (const auto& [points, loop] : roads) {
        const RoadGuide& road = buildRoad(points, loop);
        const int count = static_cast<int>(points.size()) - (loop ? 0 : 1);
        std::vector<float> places{-20, 0, road.length(), road.length() + 15};
        for (const glm::vec3& p : points)
            places.push_back(road.locate(p).s);
        for (int n = 0; n < 200; ++n)
            places.push_back(road.length() * static_cast<float>(n) / 200);
        for (const float s : places)
            for (const int near : {0, 3, count / 2, count - 1}) {
                const glm::vec3 walked = road.directionAt(s, near), searched = road.directionAt(s);
                ASSERT_EQ(walked.x, searched.x)
                    << "at " << s << " from segment " << near << ", loop " << loop;
                ASSERT_EQ(walked.z, searched.z)
                    << "at " << s << " from segment " << near << ", loop " << loop;
                const glm::vec3 across = road.pointAt(s, 1.75f, near),
                                acrossSearched = road.pointAt(s, 1.75f);
                ASSERT_EQ(across, acrossSearched)
                    << "at " << s << " from segment " << near << ", loop " << loop;
                ASSERT_EQ(road.speedForBendsAhead(s, 180, 7, 6, near), road.speedForBendsAhead(s, 180, 7, 6))
                    << "at " << s << " from segment " << near << ", loop " << loop;
            }
    }
}

// The bends ahead are worked out once when the line is built: a line rebuilt with a sharper bend
// must slow a car more.
TEST_F(RoadGuideLocating, ARebuiltLineCarriesItsOwnBends) {
    std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {30, 0, 260}, {60, 0, 300}};
    RoadGuide& road = buildRoad(points, false);
    const float gentle = road.speedForBendsAhead(150, 300, 7, 6);
    GameObject* line = road.PathGroup.get();
    line->children()[3]->transform().setPosition({90, 0, 220});
    line->children()[4]->transform().setPosition({190, 0, 220});
    road.build();
    const float sharp = road.speedForBendsAhead(150, 300, 7, 6);
    EXPECT_LT(sharp, gentle * 0.8f);
}

}  // namespace
}  // namespace tv::testing
