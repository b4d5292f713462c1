/*
 * Checks that a car is destroyed once its height is -1000 or lower, whether placed there or fallen
 * there, using a Ref that turns false when its object is gone.
 */
#include "traffic/TrafiicDestroy.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

using TrafiicDestroyTest = TrafficTest;

TEST_F(TrafiicDestroyTest, ACarAtMinusOneThousandOrBelowIsDestroyedAtTheEndOfThatFrame) {
    struct Case {
        float height;
        bool destroyed;
    };
    // The pair -999.9 and -1000 pins the limit as inclusive: the first car survives its frame, the
    // second does not.
    const Case cases[] = {{0, false}, {-999.9f, false}, {-1000, true}, {-4000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        GameObject& car = scene().createObject("TrafficCar");
        car.addComponent<TrafiicDestroy>();
        car.transform().setPosition({0, c.height, 0});
        Ref<GameObject> kept(&car);
        frames(1);
        EXPECT_EQ(!kept, c.destroyed);
    }
}

TEST_F(TrafiicDestroyTest, ACarFallingOffTheWorldGoesOnceItSinksThatFar) {
    GameObject& car = box("TrafficCar", {0, -990, 0}, {2, 1, 4});
    car.addComponent<Rigidbody>(1000.0f);
    car.addComponent<TrafiicDestroy>();
    Ref<GameObject> kept(&car);
    step(0.5f);
    EXPECT_TRUE(kept);
    step(2.0f);  // about 20 units further down
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace tv::testing
