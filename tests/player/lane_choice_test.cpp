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

// A road crowded past what the choice keeps at hand is read the same: cars far behind added to
// a busy road change nothing of the plan.
TEST(ChooseLane, ACrowdedRoadIsPlannedAsTheCarsThatMatterSay) {
    const std::vector<float> lanes{-3.5f, 0, 3.5f};
    DriverState driver;
    driver.s = 1000;
    driver.speed = 30;
    driver.topSpeed = 40;
    driver.lane = 1;
    std::vector<SeenObstacle> busy;
    for (int i = 0; i < 48; ++i) {
        SeenObstacle o = car(1010 + 9.0f * static_cast<float>(i), lanes[static_cast<std::size_t>(i % 3)]);
        o.speed = 12 + static_cast<float>(i % 5);
        o.drift = i % 7 == 0 ? 1.5f : 0;
        busy.push_back(o);
    }
    busy[4].hazard = true;
    markMergingCars(busy);
    const LanePlan plan = chooseLane(driver, lanes, busy, {});
    std::vector<SeenObstacle> crowded = busy;
    for (int i = 0; i < 100; ++i)
        crowded.push_back(car(100 + static_cast<float>(i), lanes[static_cast<std::size_t>(i % 3)]));
    const LanePlan same = chooseLane(driver, lanes, crowded, {});
    EXPECT_EQ(same.lane, plan.lane);
    EXPECT_EQ(same.safeSpeed, plan.safeSpeed);
    EXPECT_EQ(same.clearAhead, plan.clearAhead);
    EXPECT_EQ(same.gapAhead, plan.gapAhead);
    EXPECT_EQ(same.boxedIn, plan.boxedIn);
    EXPECT_LT(plan.safeSpeed, driver.topSpeed) << "held up on a busy road";
}

}  // namespace
}  // namespace tv::testing
