// The motion the scenes carry, over the real scene content: the menu's screens sliding in, the
// lineup hall, the start scene's road and name, a level's result panels and the pointer.
#include "frontend/MenuManagerScippt.hpp"
#include "level/GameMangerScript.hpp"
#include "platform/core/material.hpp"
#include "platform/render/allocation_probe.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "presentation/CarRotate.hpp"
#include "presentation/PictureFade.hpp"
#include "presentation/SetScrollSpeed.hpp"
#include "presentation/textureMoving.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_statics.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "support/screen_probe.hpp"

namespace tv::testing {
namespace {

using PresentationScenes = ScreenProbe;

TEST_F(PresentationScenes, TheMenuColumnSlidesInFromTheRightOneButtonAfterAnotherWithoutAllocating) {
    engine.loadSceneNow(scenes::MainMenuScene);
    engine.runFrame(kFrame);
    const char* column[] = {"MenuCanvas/MainPanel/PlayButton", "MenuCanvas/MainPanel/SettingsButton"};
    // The window is 1280 wide, so a left edge at 1280 or more means that nothing of the button is
    // visible yet.
    for (const char* button : column)
        EXPECT_GE(rect(button).min.x, 1280) << button << " starts beyond the right edge";
    // A right edge at 0 or less puts the whole block outside on the other side.
    EXPECT_LE(rect("MenuCanvas/MainPanel/TitleBlock").max.x, 0) << "the name, beyond the left one";

    step(0.15f);
    // Caught in the middle of the slide: the button with the smaller x has come further in from
    // the right.
    const float play = rect(column[0]).min.x, settings = rect(column[1]).min.x;
    EXPECT_LT(play, settings) << "the play button leads the column";
    {
        // Counts within this block alone, so loading and the first frames are left out. The 1.2
        // seconds also bring the column to rest for the checks below.
        test::AllocationProbe probe;
        step(1.2f);
        EXPECT_EQ(probe.count(), 0u) << "sliding and turning allocate nothing frame to frame";
    }
    // At rest, each where the scene laid it out: the right edge of the column 60 px from the window's.
    for (const char* button : column)
        EXPECT_NEAR(rect(button).max.x, 1280 - 60, 0.5f) << button;

    // Back from the garage, the column slides in again.
    ASSERT_TRUE(tap("MenuCanvas/MainPanel/GarageButton"));
    ASSERT_TRUE(tap("MenuCanvas/Garage/BackButton"));
    // At rest the left edge is at 1280 - 60 - 380 = 840. Right after the return it must lie beyond
    // 940, at least 100 short of its place, or the column would have appeared without sliding.
    EXPECT_GT(rect(column[0]).min.x, 1280 - 60 - 380 + 100);
    step(1.5f);
    EXPECT_NEAR(rect(column[0]).max.x, 1280 - 60, 0.5f);
}

TEST_F(PresentationScenes, TheLineupOpensFromTheGarageStepsAlongItsRowAndGivesTheStandBack) {
    engine.loadSceneNow(scenes::MainMenuScene);
    engine.runFrame(kFrame);
    auto* menu = scene().findObjectOfType<MenuManagerScippt>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(tap("MenuCanvas/MainPanel/GarageButton"));
    // Entering the garage puts a car on the stand, so the null expected later shows that the hall
    // took it away.
    ASSERT_NE(menu->SpawnObject.get(), nullptr);

    ASSERT_TRUE(tap("MenuCanvas/Garage/LineupButton"));
    // The hall has its own camera, and the two others have to be off while it is on.
    GameObject& camera = at("LineupRig/ShowroomCamera");
    EXPECT_TRUE(camera.activeInHierarchy());
    EXPECT_FALSE(menu->GarageCamera->activeSelf());
    EXPECT_FALSE(menu->MainCamera->activeSelf());
    EXPECT_EQ(menu->SpawnObject.get(), nullptr) << "the stand's car goes while the hall is shown";
    EXPECT_TRUE(at("MenuCanvas/Showroom").activeInHierarchy());
    EXPECT_FALSE(at("MenuCanvas/Garage").activeInHierarchy());
    Text& name = *at("MenuCanvas/Showroom/NamePlate/CarName").getComponent<Text>();
    EXPECT_EQ(name.text(), "Vehcile 1");

    CarRotate& row = *scene().findObjectOfType<CarRotate>();
    ASSERT_GE(row.cars.size(), 3u);
    step(1);  // the buttons in place
    // LeftButton goes forward along the row: two taps lead from the first car to the third, and
    // RightButton below goes back to the second.
    ASSERT_TRUE(tap("MenuCanvas/Showroom/LeftButton"));
    ASSERT_TRUE(tap("MenuCanvas/Showroom/LeftButton"));
    EXPECT_EQ(name.text(), "Vehcile 3");
    // The name changes with the tap, but the rig needs time to travel, so its position is read
    // after a pause.
    step(2);
    // The rig stands 50 before the car on show along the row, and the camera rides on it.
    EXPECT_NEAR(row.root->transform().position().z, row.cars[2]->transform().position().z - 50, 0.01f);
    // The whole distance in all three directions, so a camera too high or too far to the side
    // fails as well as one beside the wrong car.
    const glm::vec3 fromCar = camera.transform().position() - row.cars[2]->transform().position();
    EXPECT_LT(glm::length(fromCar), 12.0f);
    ASSERT_TRUE(tap("MenuCanvas/Showroom/RightButton"));
    EXPECT_EQ(name.text(), "Vehcile 2");

    // Going back has to undo all that opening did: camera, screen and the car on the stand.
    ASSERT_TRUE(tap("MenuCanvas/Showroom/BackButton"));
    EXPECT_FALSE(camera.activeInHierarchy());
    EXPECT_TRUE(menu->GarageCamera->activeSelf());
    EXPECT_TRUE(at("MenuCanvas/Garage").activeInHierarchy());
    EXPECT_NE(menu->SpawnObject.get(), nullptr) << "the car is back on the stand";
}

TEST_F(PresentationScenes, TheBackKeyLeavesTheLineupForTheMainPanel) {
    engine.loadSceneNow(scenes::MainMenuScene);
    engine.runFrame(kFrame);
    ASSERT_TRUE(tap("MenuCanvas/MainPanel/GarageButton"));
    ASSERT_TRUE(tap("MenuCanvas/Garage/LineupButton"));
    // Leaves by the dialog instead of the hall's own back button, a second path that must also
    // switch the hall's camera off.
    platform().input.pressKey(Key::Escape);
    step(0.5f);
    ASSERT_TRUE(tap("MenuCanvas/ExitPanel/Card/MainMenuButton"));
    EXPECT_TRUE(at("MenuCanvas/MainPanel").activeInHierarchy());
    EXPECT_FALSE(at("MenuCanvas/Showroom").activeInHierarchy());
    EXPECT_FALSE(at("LineupRig/ShowroomCamera").activeInHierarchy());
    EXPECT_TRUE(scene().findObjectOfType<MenuManagerScippt>()->MainCamera->activeSelf());
}

TEST_F(PresentationScenes, TheStartScenesRoadRushesByWhileItsNameComesAndGoes) {
    engine.loadSceneNow(scenes::Splash);
    engine.runFrame(kFrame);
    auto* fade = scene().findObjectOfType<PictureFade>();
    ASSERT_NE(fade, nullptr);
    // Read after a single frame, before the fade has had time to build up.
    EXPECT_EQ(fade->strength(), 0) << "out of the dark";
    step(1);
    EXPECT_EQ(fade->strength(), 1);
    const Text& title = *at("SplashCanvas/Picture/Title").getComponent<Text>();
    EXPECT_EQ(title.color().a, 1);

    auto* asphalt = scene().findObjectOfType<textureMoving>();
    auto dashes = scene().findObjectsOfType<SetScrollSpeed>();
    ASSERT_NE(asphalt, nullptr);
    ASSERT_FALSE(dashes.empty());
    MeshRenderer& road = *asphalt->gameObject().getComponent<MeshRenderer>();
    MeshRenderer& dash = *dashes.front()->gameObject().getComponent<MeshRenderer>();
    // The road has been running for a second already, so the starting values are noted and the
    // differences are compared.
    const float roadBefore = road.material().textureOffset.y;
    const float dashBefore = dash.material().getFloat("_EnvTimer");
    step(0.5f);
    // Both run toward the camera at the same 25 m a second: 1.25 of a 20 m tile, 1.25 of a 10 m bar.
    EXPECT_NEAR(road.material().textureOffset.y - roadBefore, -0.5f * 25 / 20, 0.05f);
    // In half a second the road covers 12.5 m: the asphalt's offset changes by -12.5 / 20 = -0.625
    // and the dashes' timer by 12.5 / 10 = 1.25. If one speed changed without the other, the
    // dashes would slide over the asphalt.
    EXPECT_NEAR(dash.material().getFloat("_EnvTimer") - dashBefore, 0.5f * 25 / 10, 0.05f);
    // About 2.1 seconds in all since the scene began, late enough for the name to be gone while
    // the start scene is still up.
    step(0.6f);
    EXPECT_EQ(title.color().a, 0) << "gone before the menu takes over";
    EXPECT_EQ(scene().name(), scenes::Splash);
}

TEST_F(PresentationScenes, ALevelsCompletionPanelComesDownAsOneAndThePointerHidesWhileKeysDrive) {
    platform().store.setInt(keys::OneWayLevels, 1);
    engine.statics<GameStatics>().LevelNus = 1;
    engine.loadSceneNow(scenes::Level1);
    step(5);
    platform().input.setKeyHeld(Key::Up, true);
    step(0.2f);
    EXPECT_FALSE(platform().input.cursorVisible());
    // Released before the panel opens, so a held driving key does not keep the pointer hidden in
    // the last check.
    platform().input.setKeyHeld(Key::Up, false);

    auto* level = scene().findObjectOfType<GameMangerScript>();
    ASSERT_NE(level, nullptr);
    // Called directly, so the level need not be driven to its end.
    level->LevelCompletecall();
    engine.runFrame(kFrame);
    // Noted one frame after the outcome, while the panel is still near the top of its way; the
    // later positions are subtracted from these.
    const ScreenRect card = rect("RCCCanvas/LevelCmplete/Card");
    const ScreenRect next = rect("RCCCanvas/LevelCmplete/NextBtn");
    step(2);  // frozen 1.1 s after the outcome: the panel still comes to rest
    // Game time stands still by now, so the panel's motion must not be cut off by the freeze.
    EXPECT_EQ(engine.timeScale(), 0);
    // Screen y grows upward, so a start above the resting place gives a positive drop.
    const float drop = card.min.y - rect("RCCCanvas/LevelCmplete/Card").min.y;
    EXPECT_GT(drop, 400) << "it came down from above";
    // The button is compared with the card's own drop: equal distances show that both moved as one
    // piece.
    EXPECT_NEAR(next.min.y - rect("RCCCanvas/LevelCmplete/NextBtn").min.y, drop, 0.01f)
        << "card and buttons keep their places on the card while they come down";
    // Half the height of a window 720 high.
    EXPECT_NEAR(rect("RCCCanvas/LevelCmplete/Card").center().y, 360, 0.5f) << "at rest in the middle";

    platform().input.setHoverPoint(glm::vec2(640, 300));  // the mouse, for the panel's buttons
    engine.runFrame(kFrame);
    EXPECT_TRUE(platform().input.cursorVisible());
}

}  // namespace
}  // namespace tv::testing
