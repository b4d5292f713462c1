#include "traffic/traffic_jam_relief.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

using TrafficJamReliefTest = TrafficTest;

// Two cars nosed into each other across lanes each see the other and would stand for ever; the
// one behind leaves the road for the start of its path and the one ahead drives on. A queue of
// cars standing a car's length apart is left alone.
TEST_F(TrafficJamReliefTest, OfTwoCarsNosedIntoEachOtherTheOneBehindLeavesTheRoad) {
    GameObject& traffic = scene().createObject("Traffic");
    GameObject& lane = pathGroup("Lane", {{0, 0, -200}, {0, 0, 100}, {0, 0, 400}});
    GameObject& merge = pathGroup("Merge", {{1.2f, 0, -200}, {0, 0, 100}, {0, 0, 400}});
    // A car moving over from the next lane has nosed in beside the car in the lane: the lane
    // car's right ray sees it, its left ray sees the lane car.
    TrafficController& behind = trafficCar("Behind", {0, 0, 0}, 0, &lane);
    TrafficController& ahead = trafficCar("Ahead", {1.1f, 0, 0.4f}, -8, &merge);
    // A queue further on: one car standing behind a wall-like stopped car, 8 units apart.
    TrafficController& queued = trafficCar("Queued", {0, 0, 60}, 0, &lane);
    box("StoppedLorry", {0, 0, 66}, {2.4f, 3, 4}, tags::Traffic);
    for (TrafficController* car : {&behind, &ahead, &queued}) {
        car->gameObject().setParent(&traffic);
        car->currentPathObject = 1;
    }
    auto& relief = traffic.addComponent<TrafficJamRelief>();

    step(3.0f);
    EXPECT_TRUE(behind.ApplyBrakes);
    EXPECT_TRUE(ahead.ApplyBrakes) << "locked: each sees the other";
    step(relief.patience + 1.5f);
    EXPECT_LT(behind.transform().position().z, -150) << "sent back to its restarting point";
    EXPECT_GT(ahead.transform().position().z, 4) << "and the other drove on";
    EXPECT_TRUE(queued.ApplyBrakes) << "a queue is not a lock";
    EXPECT_NEAR(queued.transform().position().z, 60, 0.5f);
}

}  // namespace
}  // namespace tv::testing
