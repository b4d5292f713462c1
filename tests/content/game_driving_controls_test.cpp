/*
 * Builds the driving controls under a canvas and checks that looking up the steer buttons by tag
 * and by path gives the same objects.
 */
#include "content/game_driving_controls.hpp"
#include "platform/ui/canvas.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

using GameDrivingControlsTest = GameTest;

TEST_F(GameDrivingControlsTest, TheSteerButtonsCarryTheTagsTheGameLooksThemUpBy) {
    load("Level", [](Scene& scene) {
        GameObject& canvas = scene.createObject("RCCCanvas");
        canvas.addComponent<Canvas>();
        buildGameDrivingControls(scene, canvas);
    });
    EXPECT_EQ(scene().findWithTag("newleft"), scene().findPath("RCCCanvas/DrivingControls/SteerLeft"));
    EXPECT_EQ(scene().findWithTag("right"), scene().findPath("RCCCanvas/DrivingControls/SteerRight"));
    // Two failed lookups would also compare equal, so this proves the left button was found.
    EXPECT_NE(scene().findWithTag("newleft"), nullptr);
}

}  // namespace
}  // namespace tv::testing
