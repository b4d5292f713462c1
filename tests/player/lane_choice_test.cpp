#include "player/lane_choice.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace tv::testing {
namespace {

SeenObstacle car(float s, float x) {
    SeenObstacle o;
    o.s = s;
    o.x = x;
    return o;
}

SeenObstacle closure(float s, float x) {
    SeenObstacle o = car(s, x);
    o.hazard = true;
    o.halfLength = 4;
    o.halfWidth = 1.5f;
    return o;
}

// A closed stretch moves over the cars in its own lane a little way before it, and no others:
// not those in the next lane, long before it or already beside or past it, and never a hazard.
TEST(MarkMergingCars, OnlyTheCarsInAClosedLaneJustBeforeTheClosureMoveOver) {
    const struct {
        const char* what;
        std::vector<SeenObstacle> seen;
        std::vector<bool> merging;
    } cases[] = {
        {"no hazard", {car(0, 0), car(20, 0), car(40, 3.5f)}, {false, false, false}},
        {"in its lane before it", {closure(100, 0), car(40, 0), car(90, 0.5f)}, {false, true, true}},
        {"in the next lane", {closure(100, 0), car(60, 3.5f)}, {false, false}},
        {"long before it", {closure(300, 0), car(100, 0)}, {false, false}},
        {"reaching it, beside it and past it",
         {closure(100, 0), car(95, 0), car(102, 0), car(130, 0)},
         {false, true, false, false}},
        {"a hazard before a hazard", {closure(100, 0), closure(60, 0)}, {false, false}},
        {"the second of two closures",
         {closure(100, 0), closure(400, 3.5f), car(330, 3.5f), car(60, 3.5f)},
         {false, false, true, false}},
    };
    for (const auto& c : cases) {
        std::vector<SeenObstacle> seen = c.seen;
        markMergingCars(seen);
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i].merging, c.merging[i]) << c.what << ", obstacle " << i;
    }
}

}  // namespace
}  // namespace tv::testing
