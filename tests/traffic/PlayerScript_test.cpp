/*
 * Places a car by hand near path points and checks which one the tracker targets. The path is
 * gathered on the first frame, and later frames compare the car's distance with the current
 * target, raising the counter until the last index. Group and starting counter must therefore be
 * set before that first frame.
 */
#include "traffic/PlayerScript.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

using PlayerScriptTest = TrafficTest;

TEST_F(PlayerScriptTest, MovesItsTargetOnAsEachPointIsReachedAndStopsAtTheLast) {
    GameObject& group = pathGroup("Route", {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
    GameObject& car = scene().createObject("Car");
    auto& tracker = car.addComponent<PlayerScript>();
    tracker.PathGroup = &group;
    frames(1);
    ASSERT_EQ(tracker.path.size(), 3u);
    EXPECT_EQ(tracker.Target.get(), group.children()[0]);

    // The distance is the square root of 0.9² + 0.3², about 0.95, so height counts towards the
    // limit of 1.
    car.transform().setPosition({0, 0.9f, 10.3f});  // within 1 in a straight line
    frames(1);
    EXPECT_EQ(tracker.counter, 1);
    EXPECT_EQ(tracker.Target.get(), group.children()[1]);
    car.transform().setPosition({0, 1.5f, 20});  // horizontally on it, but too high
    frames(3);
    EXPECT_EQ(tracker.counter, 1);
    car.transform().setPosition({0, 0, 20});
    frames(1);
    car.transform().setPosition({0, 0, 30});
    frames(3);
    EXPECT_EQ(tracker.counter, 2);
    EXPECT_EQ(tracker.Target.get(), group.children()[2]);
}

TEST_F(PlayerScriptTest, ASinglePointStaysTheTargetForGood) {
    // The point lies where the car stands, so it counts as reached from the start, and the counter
    // must still not run past index 0.
    GameObject& group = pathGroup("Route", {{0, 0, 0}});
    GameObject& car = scene().createObject("Car");
    auto& tracker = car.addComponent<PlayerScript>();
    tracker.PathGroup = &group;
    step(0.5f);
    EXPECT_EQ(tracker.counter, 0);
    EXPECT_EQ(tracker.Target.get(), group.children()[0]);
}

TEST_F(PlayerScriptTest, StartsFromTheCounterTheSceneGives) {
    GameObject& group = pathGroup("Route", {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
    auto& tracker = scene().createObject("Car").addComponent<PlayerScript>();
    tracker.PathGroup = &group;
    tracker.counter = 2;
    frames(1);
    EXPECT_EQ(tracker.Target.get(), group.children()[2]);
}

}  // namespace
}  // namespace tv::testing
