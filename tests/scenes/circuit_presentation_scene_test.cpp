// The motion the circuit race's scenes carry, over their real content: the menu's screens sliding in,
// its garage camera, its lineup hall, its props, and the race's pause and result panels.
#include "circuit/GamePlay.hpp"
#include "circuit/MainMenuManager.hpp"
#include "platform/render/allocation_probe.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "presentation/CarRotate.hpp"
#include "presentation/GarageOrbitCamera.hpp"
#include "scenes/circuit_track_table.hpp"
#include "scenes/scene_list.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "support/screen_probe.hpp"

namespace tv::testing {
namespace {

// Plays the menu and race scenes with the real track table, taps their buttons by path and checks
// where panels, cameras and cars are as time advances. The constructor hands the table to the
// engine before a test loads a scene. A typical test reads a position right after a tap, steps
// long enough for the motion to end, then reads the resting place, so the length of each step
// matters. Rectangles lie on a 1280 by 720 screen with y growing upwards: beyond 720 is above it,
// below 0 is under it.
class CircuitPresentation : public ScreenProbe {
  protected:
    CircuitPresentation() {
        TrackTableLoad tracks = loadTrackTable(std::string(TV_SOURCE_DIR) + "/assets/circuit_tracks.json");
        EXPECT_TRUE(tracks.problems.empty());
        useCircuitTrackTable(engine, std::move(tracks.table));
    }

    /// The circuit menu with its cover gone (it lifts two seconds in).
    MainMenuManager& openMenu() {
        EXPECT_TRUE(engine.loadSceneNow(scenes::MenuLive));
        // The extra frame carries the clock past the two-second mark, so callers get the menu with
        // its slides just beginning rather than at rest.
        step(2.0f + kFrame);
        return *scene().findObjectOfType<MainMenuManager>();
    }
    /// The turn of `object` now, as a rotation.
    glm::quat turn(const std::string& path) { return at(path).transform().rotation(); }
};

TEST_F(CircuitPresentation, TheMenuColumnComesInFromTheRightAsTheCoverLiftsWithoutAllocating) {
    // Loaded directly and not through openMenu, because the resting column has to be seen under
    // the cover first, one second in.
    ASSERT_TRUE(engine.loadSceneNow(scenes::MenuLive));
    step(1.0f);
    const char* column[] = {"LiveCanvas/MainPanel/LevelsButton", "LiveCanvas/MainPanel/SettingsButton"};
    EXPECT_NEAR(rect(column[0]).max.x, 1280 - 60, 0.5f) << "at rest under the cover";
    step(1.0f + kFrame);  // the cover goes
    ASSERT_FALSE(at("LiveCanvas/Cover").activeSelf());
    // For each side the edge nearest the screen is tested, so the whole rectangle is outside: the
    // left edge at 1280 or more, the right edge at 0 or less, the top edge at 0 or less.
    for (const char* button : column)
        EXPECT_GE(rect(button).min.x, 1280) << button << " starts beyond the right edge";
    EXPECT_LE(rect("LiveCanvas/MainPanel/TitleBlock").max.x, 0) << "the name, beyond the left one";
    EXPECT_LE(rect("LiveCanvas/MainPanel/QuitButton").max.y, 0) << "the bottom row, below the bottom";

    // Both buttons end with their right edges at 1220, so partway through, the one further along
    // has the smaller x.
    step(0.15f);
    EXPECT_LT(rect(column[0]).min.x, rect(column[1]).min.x) << "the levels button leads the column";
    {
        // The count spans this one step, after the load and the start of the slides and before the
        // later lookups that build strings from paths.
        test::AllocationProbe probe;
        step(1.2f);
        EXPECT_EQ(probe.count(), 0u) << "sliding and turning allocate nothing frame to frame";
    }
    for (const char* button : column)
        EXPECT_NEAR(rect(button).max.x, 1280 - 60, 0.5f) << button;
    EXPECT_NEAR(rect("LiveCanvas/MainPanel/QuitButton").center().y, 56, 0.5f);

    // The wheel on the levels button turns; the wind farm and the sign by the start line too.
    const glm::quat wheel = turn("LiveCanvas/MainPanel/LevelsButton/Wheel");
    const glm::quat rotor = turn("StartLine/TurbineRotor");
    const glm::quat sign = turn("StartLine/TurningSign");
    step(0.5f);
    EXPECT_NE(turn("LiveCanvas/MainPanel/LevelsButton/Wheel"), wheel);
    EXPECT_NE(turn("StartLine/TurbineRotor"), rotor);
    EXPECT_NE(turn("StartLine/TurningSign"), sign);
}

TEST_F(CircuitPresentation, AScreenAndAPickedListSlideInEachTimeTheyOpen) {
    openMenu();
    ASSERT_TRUE(tap("LiveCanvas/MainPanel/LevelsButton"));
    EXPECT_GE(rect("LiveCanvas/LevelsPanel/Title").min.y, 720) << "the header comes from the top";
    // One frame in, a quick slide has covered a fifth of its screen's width: far right of its place.
    EXPECT_GT(rect("LiveCanvas/LevelsPanel/Lists/EASY").min.x, 1000) << "the list comes from the right";
    step(1.5f);
    const ScreenRect easy = rect("LiveCanvas/LevelsPanel/Lists/EASY");
    EXPECT_NEAR(easy.center().x, 640, 0.5f);

    ASSERT_TRUE(tap("LiveCanvas/LevelsPanel/TabEASY RALLY"));
    EXPECT_GT(rect("LiveCanvas/LevelsPanel/Lists/EASY RALLY").min.x, 1000);
    step(1.5f);
    EXPECT_NEAR(rect("LiveCanvas/LevelsPanel/Lists/EASY RALLY").center().x, 640, 0.5f);
    // Its first level still starts its race once at rest.
    EXPECT_TRUE(tap("LiveCanvas/LevelsPanel/Lists/EASY RALLY/Level1"));
}

TEST_F(CircuitPresentation, TheGarageCameraSwingsRoundTheStandWhenDraggedAcrossEmptyScreen) {
    MainMenuManager& menu = openMenu();
    ASSERT_TRUE(tap("LiveCanvas/MainPanel/GarageButton"));
    auto* orbit = menu.GarageCamera->getComponent<GarageOrbitCamera>();
    ASSERT_NE(orbit, nullptr);
    ASSERT_TRUE(menu.GarageCamera->activeInHierarchy());
    EXPECT_EQ(orbit->target.get(), menu.spawnpostion.get()) << "it circles the car's stand";
    const float yaw = orbit->yaw();
    const glm::vec3 from = menu.GarageCamera->transform().position();

    Input& input = platform().input;
    // A frame runs after the press and another after the move, so the camera meets a pointer that
    // goes 200 units sideways at constant height, not a press and release in one place.
    input.pointerDown(Input::kMousePointerId, {560, 300});
    engine.runFrame(kFrame);
    input.pointerMove(Input::kMousePointerId, {760, 300});
    engine.runFrame(kFrame);
    input.pointerUp(Input::kMousePointerId, {760, 300});
    step(1);
    // The sign is left open, as only the amount counts; more than 20 over a drag of 200 units
    // means over 0.1 per unit.
    EXPECT_GT(std::abs(orbit->yaw() - yaw), 20);
    const glm::vec3 stand = menu.spawnpostion->transform().position();
    EXPECT_NEAR(glm::distance(menu.GarageCamera->transform().position(), stand), glm::distance(from, stand),
                0.05f)
        << "at the distance the scene gave it";
}

TEST_F(CircuitPresentation, TheLineupOpensFromTheGarageStepsAlongItsRowAndGivesTheStandBack) {
    MainMenuManager& menu = openMenu();
    ASSERT_TRUE(tap("LiveCanvas/MainPanel/GarageButton"));
    // Makes sure a car stands there first, otherwise finding none once the lineup is open would
    // prove nothing.
    ASSERT_NE(menu.SpawnObject.get(), nullptr);
    ASSERT_TRUE(tap("LiveCanvas/GaragePanel/LineupButton"));
    GameObject& camera = at("LineupRig/ShowroomCamera");
    EXPECT_TRUE(camera.activeInHierarchy());
    EXPECT_FALSE(menu.GarageCamera->activeSelf());
    EXPECT_FALSE(at("LiveCanvas/GaragePanel").activeInHierarchy());
    EXPECT_EQ(menu.SpawnObject.get(), nullptr) << "the stand's car goes while the lineup is open";

    auto* row = scene().findObjectOfType<CarRotate>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cars.size(), menu.PlayerVehicles.size()) << "every car of the circuit garage";
    step(1.5f);
    ASSERT_TRUE(tap("LiveCanvas/LineupPanel/LeftButton"));
    // The row counts from 0 and the plate from 1: a left step goes from index 0 to 1 and shows
    // number 2. The text is matched letter for letter.
    EXPECT_EQ(at("LiveCanvas/LineupPanel/NamePlate/CarName").getComponent<Text>()->text(), "Vehcile 2");
    step(1.5f);
    const glm::vec3 fromCar = row->cars[1]->transform().position() - camera.transform().position();
    EXPECT_LT(glm::length(fromCar), 12.0f) << "the rig glided to the second car";
    // From index 1 the first step right reaches 0 and the second wraps to the last index, size -
    // 1, whose plate number equals the size of the garage list.
    ASSERT_TRUE(tap("LiveCanvas/LineupPanel/RightButton"));
    ASSERT_TRUE(tap("LiveCanvas/LineupPanel/RightButton"));
    EXPECT_EQ(at("LiveCanvas/LineupPanel/NamePlate/CarName").getComponent<Text>()->text(),
              "Vehcile " + std::to_string(menu.PlayerVehicles.size()))
        << "round to the last car";

    // The back key takes it back to the garage, as its own back button does.
    platform().input.pressKey(Key::Escape);
    step(0.2f);
    EXPECT_FALSE(camera.activeInHierarchy());
    EXPECT_FALSE(at("LiveCanvas/LineupPanel").activeInHierarchy());
    EXPECT_TRUE(menu.GarageCamera->activeSelf());
    EXPECT_TRUE(at("LiveCanvas/GaragePanel").activeInHierarchy());
    EXPECT_TRUE(menu.Back->activeInHierarchy());
    ASSERT_NE(menu.SpawnObject.get(), nullptr) << "the car is back on the stand";
    step(1.5f);
    EXPECT_TRUE(tap("LiveCanvas/GaragePanel/Back")) << "and the garage is left as ever";
    EXPECT_TRUE(at("LiveCanvas/MainPanel").activeInHierarchy());
}

class CircuitRacePanels : public CircuitPresentation {
  protected:
    GamePlay& race() {
        // The choices go into the store before the load, so that the race scene can find them as
        // it starts.
        platform().store.setInt(keys::TrackNumber, 1);
        platform().store.setInt(keys::TotalOpponents, 3);
        EXPECT_TRUE(engine.loadSceneNow(scenes::MyScene));
        step(6);  // the cover and the countdown
        return *scene().findObjectOfType<GamePlay>();
    }
};

TEST_F(CircuitRacePanels, ThePausePanelComesDownAsOneAndTheWinPanelStillArrivesBehindAFrozenRace) {
    GamePlay& gp = race();
    platform().input.setKeyHeld(Key::Up, true);
    step(0.5f);
    EXPECT_FALSE(platform().input.cursorVisible()) << "the pointer is out of sight while the keys drive";
    platform().input.setKeyHeld(Key::Up, false);

    ASSERT_TRUE(tap("RCCCanvas/PauseButton"));
    EXPECT_TRUE(gp.LevelPaused->activeInHierarchy());
    const ScreenRect card = rect("RCCCanvas/LevelPaused/Card");
    const ScreenRect resume = rect("RCCCanvas/LevelPaused/ResumeBtn");
    EXPECT_GE(card.min.y, 720) << "it starts above the screen";
    step(1.5f);
    // Positive when the card comes down, as y grows upwards. If the card fell from 720 to 200 the
    // drop would be 520, and the button must have fallen the same 520 to within 0.01.
    const float drop = card.min.y - rect("RCCCanvas/LevelPaused/Card").min.y;
    EXPECT_NEAR(resume.min.y - rect("RCCCanvas/LevelPaused/ResumeBtn").min.y, drop, 0.01f)
        << "card and buttons keep their places on the card while they come down";
    EXPECT_NEAR(rect("RCCCanvas/LevelPaused/Card").center().y, 360, 0.5f);
    ASSERT_TRUE(tap("RCCCanvas/LevelPaused/ResumeBtn"));

    gp.MissionComplete();
    // One frame only, so the card is caught above the screen before it comes down.
    engine.runFrame(kFrame);
    ASSERT_TRUE(gp.LevelComplete->activeInHierarchy());
    EXPECT_GE(rect("RCCCanvas/LevelComplete/Card").min.y, 720);
    // About a second passes before the freeze and a second and a half after it, yet the card must
    // reach 360, half the screen height, and its button must still answer with the time scale at
    // 0.
    step(2.5f);  // the race freezes a second after its result
    EXPECT_EQ(engine.timeScale(), 0);
    EXPECT_NEAR(rect("RCCCanvas/LevelComplete/Card").center().y, 360, 0.5f) << "at rest in the middle";
    EXPECT_TRUE(tap("RCCCanvas/LevelComplete/NextBtn"));
}

}  // namespace
}  // namespace tv::testing
