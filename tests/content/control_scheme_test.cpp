/*
 * Checks that a car spawned from its dressed template sets its two steering flags from the stored
 * control choice during its first step, once for each stored value.
 */
#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

using ControlSchemeTest = GameTest;

TEST_F(ControlSchemeTest, AGameCarTakesTheStoredSchemeWhenItStarts) {
    struct Case {
        const char* name;
        int stored;  // -1: never written
        bool wheel, tilt;
    };
    const Case cases[] = {{"absent", -1, false, false},
                          {"buttons", 0, false, false},
                          {"wheel", 1, true, false},
                          {"tilt", 2, false, true},
                          {"other", 7, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The absent case has to come first: nothing clears the key between rounds, so a later
        // round would find the previous value.
        if (c.stored >= 0)
            platform().store.setInt(keys::Controls, c.stored);
        load("Road", [](Scene&) {});
        GameObject* go = scene().instantiate(dressedCarPrefab(*findCarModel("Hatch")), {}, {1, 0, 0, 0});
        auto* car = go->getComponent<VehicleController>();
        // Set up in the template before it starts: an unknown scheme must leave these alone.
        car->useSteeringWheel = true;
        // With both flags starting true, an absent value or 0 has to clear the two of them, while
        // 7 passes only if neither is written.
        car->useAccelerometer = true;
        step(1.0f / 60);
        EXPECT_EQ(car->useSteeringWheel, c.wheel);
        EXPECT_EQ(car->useAccelerometer, c.tilt);
    }
}

}  // namespace
}  // namespace tv::testing
