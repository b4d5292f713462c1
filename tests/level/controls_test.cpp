/*
 * Checks how a stored control choice becomes the two steering switches on the car, and how a named
 * operation locks and frees it. The switches are read after a level load or an explicit
 * CheckControlls call.
 */
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

using ControlScheme = LevelTest;

TEST_F(ControlScheme, TheStoredSchemeReachesTheCarsTwoSwitches) {
    struct Case {
        int stored;  ///< -1: never written
        bool wheel;
        bool tilt;
    };
    // The unwritten case runs first, because the later ones leave a value in the store.
    for (const Case& c :
         {Case{-1, false, false}, Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored >= 0)
            platform().store.setInt(keys::Controls, c.stored);
        loadRunningLevel();
        EXPECT_EQ(car()->useSteeringWheel, c.wheel);
        EXPECT_EQ(car()->useAccelerometer, c.tilt);
    }
}

TEST_F(ControlScheme, AnUnknownValueLeavesTheSwitchesAsTheyAre) {
    loadRunningLevel();
    // Set by hand, so a fallback to false would show.
    car()->useSteeringWheel = true;
    platform().store.setInt(keys::Controls, 7);
    gm().CheckControlls();
    EXPECT_TRUE(car()->useSteeringWheel);
    EXPECT_FALSE(car()->useAccelerometer);
}

TEST_F(ControlScheme, TheCarCanBeLockedAndReleasedByName) {
    loadRunningLevel();
    ASSERT_TRUE(gm().callOperation("PlayerVehcleControlable", Value(false)));
    EXPECT_FALSE(car()->canControl);
    ASSERT_TRUE(gm().callOperation("PlayerVehcleControlable", Value(true)));
    EXPECT_TRUE(car()->canControl);
}

}  // namespace
}  // namespace tv::testing
