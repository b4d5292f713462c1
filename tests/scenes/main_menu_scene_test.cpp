// The menu scene as the player meets it: every screen reached by taps on its buttons (and the
// back key), over the real scene content.
#include "content/garage_lineup.hpp"
#include "content/menu_texts.hpp"
#include "content/traffic_levels.hpp"
#include "frontend/MenuManagerScippt.hpp"
#include "frontend/levelLoadingPanel.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_mode.hpp"
#include "state/game_statics.hpp"
#include "state/scene_names.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// The length of one frame at 60 frames a second, used after every tap.
constexpr float kFrame = 1.0f / 60;

// Opens the menu scene and works it by object paths below MenuCanvas. Tests write their stored
// values first, then call openMenu, then tap; what they check is what is shown, what is stored and
// which scene is loaded.
class MenuScene : public GameTest {
  protected:
    MenuScene() { registerGameScenes(engine.buildList()); }

    // Loads the scene anew, so values in the store must be set before this call to count at the
    // menu's start. The returned reference holds while this scene stays loaded; a tap that starts
    // a level ends it.
    MenuManagerScippt& openMenu() {
        engine.loadSceneNow(scenes::MainMenuScene);
        engine.runFrame(kFrame);
        MenuManagerScippt* menu = scene().findObjectOfType<MenuManagerScippt>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // Paths are relative to MenuCanvas. Objects outside it, such as MenuMusic, are looked up
    // through scene() instead.
    GameObject& at(const std::string& path) {
        GameObject* object = scene().findPath("MenuCanvas/" + path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    /// Taps the centre of the object at `path`; true when a button took the tap.
    bool tap(const std::string& path) {
        Button* clicked = platform().ui.tap(at(path));
        // Runs a frame so that the click's effects, a scene change included, are in place when the
        // caller looks.
        engine.runFrame(kFrame);
        return clicked != nullptr;
    }
    // An object inside a hidden panel counts as not shown, even when it is active itself.
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
};

// Lies in the same order as kModeScenes, gameModes() and the lock lists below, so one index serves
// all four. The words are also parts of object names: "Time" gives TimeModeButton and TimeLevels.
const char* const kModeKeys[] = {"OneWay", "TwoWay", "Time", "Race"};
const char* const kModeScenes[] = {scenes::Level1, scenes::TwoWayLevel1, scenes::TimeLevel1,
                                   scenes::RaceLevel1};

TEST_F(MenuScene, EveryObjectTheMenuWorksOnIsThereAndTheListsCoverEveryLevel) {
    MenuManagerScippt& m = openMenu();
    // Walks the menu's fields by reflection, so a reference added later is checked without a
    // change here. Lists are compared by size further down. SpawnObject is left out because it
    // holds the car on the garage stand and is empty while no car stands there.
    for (const FieldInfo& field : m.type().fields()) {
        if (field.list || (field.kind != ValueKind::Object && field.kind != ValueKind::Component) ||
            field.name == "SpawnObject")
            continue;
        SCOPED_TRACE(field.name);
        // A field holds either an object or a component, and an empty one equals the null of its
        // own kind, so it is compared with both.
        EXPECT_NE(field.read(m), Value(static_cast<GameObject*>(nullptr)));
        EXPECT_NE(field.read(m), Value(static_cast<Component*>(nullptr)));
    }
    const std::size_t cars = garageLineup(engine).cars.size();
    EXPECT_GE(cars, 8u);
    // The lists run parallel to the lineup: one car index picks its model, price and material, so
    // a list of another length would pair cars with the wrong entries.
    EXPECT_EQ(m.PlayerVehicles.size(), cars);
    EXPECT_EQ(m.CarUnlockingScore.size(), cars);
    EXPECT_EQ(m.carsMaterial.size(), cars);
    EXPECT_FALSE(m.Colors.empty());
    // In the order of the modes, since the loop below uses the same index for the list and for
    // gameModes().
    const std::vector<Ref<GameObject>>* lockLists[] = {&m.OneWayLockButtons, &m.TwoWayLockButtons,
                                                       &m.TimeLockButtons, &m.RaceLockButtons};
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(kModeKeys[mode]);
        const GameModeInfo& info = gameModes()[static_cast<std::size_t>(mode)];
        // Takes the last entry's number as the highest, so the levels must be listed in rising
        // order.
        const int last = trafficLevels(engine).of(info.mode).levels.back().levelNus;
        // An entry for every number a won level can store, up to the last level's.
        EXPECT_EQ(lockLists[mode]->size(), static_cast<std::size_t>(last) + 1);
        // With a last level of 10 the list has 11 entries, and those from the mode's first lock
        // index up to 9 must hold a lock. Entries below the first index may be empty.
        for (int n = info.firstLockIndex; n < last; ++n)
            EXPECT_NE((*lockLists[mode])[static_cast<std::size_t>(n)].get(), nullptr) << n;
    }
}

TEST_F(MenuScene, EveryLevelButtonStartsItsModesSceneWithItsLevelNumberOnceOpen) {
    // Opens every mode far enough that no lock covers a level button. The stored values are read
    // by each openMenu below.
    for (const GameModeInfo& info : gameModes())
        platform().store.setInt(info.unlockKey, 99);
    for (int mode = 0; mode < 4; ++mode) {
        const GameModeInfo& info = gameModes()[static_cast<std::size_t>(mode)];
        const std::vector<TrafficLevelSpec>& levels = trafficLevels(engine).of(info.mode).levels;
        // Counts buttons from 1, while the specs are indexed from 0: button 3 must start the level
        // number stored in levels[2], which need not be 3 itself.
        for (int i = 1; i <= static_cast<int>(levels.size()); ++i) {
            SCOPED_TRACE(::testing::Message() << kModeKeys[mode] << " level " << i);
            // The round before ended in a level scene, so the menu is loaded again each time.
            openMenu();
            ASSERT_TRUE(tap("MainPanel/PlayButton"));
            ASSERT_TRUE(tap(std::string("LevelSelection/Modes/") + kModeKeys[mode] + "ModeButton"));
            ASSERT_TRUE(tap(std::string("LevelSelection/LevelArea/") + kModeKeys[mode] + "Levels/Level" +
                            std::to_string(i)));
            EXPECT_EQ(scene().name(), kModeScenes[mode]);
            EXPECT_EQ(engine.statics<GameStatics>().LevelNus,
                      levels[static_cast<std::size_t>(i - 1)].levelNus);
            // Comparing the whole list also catches a flag left set by the mode tested before,
            // which would make the level start in two modes at once.
            EXPECT_EQ(modesWithFlagSet(platform().store), std::vector<GameMode>{info.mode});
        }
    }
}

TEST_F(MenuScene, AFreshInstallOffersOneWayLevelOneAndTellsWhatOpensTheRest) {
    // Nothing is stored beforehand, so everything below rests on the defaults of an empty store.
    openMenu();
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_FALSE(shown("LevelSelection"));
    ASSERT_TRUE(tap("MainPanel/PlayButton"));
    EXPECT_TRUE(shown("LevelSelection/LevelArea/PickAModeHint")) << "no mode chosen yet";
    // The level lists are hidden until a mode is picked, so no button takes the tap.
    EXPECT_FALSE(tap("LevelSelection/LevelArea/OneWayLevels/Level1")) << "no level before a mode";

    ASSERT_TRUE(tap("LevelSelection/Modes/TwoWayModeLock"));
    EXPECT_TRUE(shown("ModeInfo"));
    // Index 1 is the two-way mode, the one whose lock was tapped.
    EXPECT_EQ(at("ModeInfo/Card/Text").getComponent<Text>()->text(), menuTexts(engine).modes[1].locked);
    ASSERT_TRUE(tap("ModeInfo/Card/OkButton"));
    EXPECT_FALSE(shown("ModeInfo"));

    ASSERT_TRUE(tap("LevelSelection/Modes/OneWayModeButton"));
    EXPECT_TRUE(shown("LevelSelection/LevelArea/OneWayLevels"));
    EXPECT_FALSE(shown("LevelSelection/LevelArea/PickAModeHint"));
    // The lock takes the place of the button, so the tap reports no button and the scene name
    // checked next is unchanged.
    EXPECT_FALSE(tap("LevelSelection/LevelArea/OneWayLevels/Level2")) << "behind its lock";
    EXPECT_EQ(scene().name(), scenes::MainMenuScene);
    ASSERT_TRUE(tap("LevelSelection/LevelArea/OneWayLevels/Level1"));
    EXPECT_EQ(scene().name(), scenes::Level1);
    EXPECT_EQ(engine.statics<GameStatics>().LevelNus, 1);
}

TEST_F(MenuScene, AfterANextButtonTheMenuOpensOnTheLastModesLevelList) {
    platform().store.setInt(keys::UnlockedOneWayModeLevels, 6);
    // The mode flag left by the last game, which decides the list that opens. One-way levels are
    // unlocked further here, to show that progress does not decide it.
    platform().store.setInt(keys::TwoWayLevels, 1);
    platform().store.setInt(keys::Nextbtn, 1);
    openMenu();
    EXPECT_TRUE(shown("LevelSelection/LevelArea/TwoWayLevels"));
    EXPECT_FALSE(shown("LevelSelection/LevelArea/OneWayLevels"));
    EXPECT_TRUE(shown("LevelSelection/Modes/TwoWayModeButton/Picked"));
    EXPECT_FALSE(shown("MainPanel"));
}

TEST_F(MenuScene, TheGarageIsWalkedWithTapsFromBrowsingThroughBuyingToDriving) {
    const GarageLineup& lineup = garageLineup(engine);
    // Ten more than the price, so the purchase is possible and leaves exactly 10: at a price of
    // 5000 the store would go from 5010 to 10.
    platform().store.setInt(keys::TotalScore, lineup.cars[3].price + 10);
    MenuManagerScippt& m = openMenu();
    ASSERT_TRUE(tap("MainPanel/GarageButton"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_TRUE(m.GarageCamera->activeSelf());
    EXPECT_FALSE(m.MainCamera->activeSelf());
    EXPECT_EQ(at("Garage/CarCard/CarName").getComponent<Text>()->text(), lineup.cars[0].title);
    // From car 0, three steps reach index 3, the car the score was set for.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tap("Garage/NextCar"));
    EXPECT_EQ(m.currentVehicle, 3);
    EXPECT_EQ(at("Garage/CarCard/CarName").getComponent<Text>()->text(), lineup.cars[3].title);
    EXPECT_EQ(m.CarPrice->text(), std::to_string(lineup.cars[3].price));
    EXPECT_TRUE(shown("Garage/DriveLock"));
    // The lock shown over the button keeps it from taking the tap until the car is bought.
    EXPECT_FALSE(tap("Garage/DriveButton")) << "a car for sale cannot be driven";
    ASSERT_TRUE(tap("Garage/BuyButton"));
    // The stored score and the text on the screen are checked separately, since either could be
    // left behind.
    EXPECT_EQ(platform().store.getInt(keys::TotalScore), 10);
    EXPECT_EQ(m.TotalScore->text(), "10");
    EXPECT_TRUE(shown("Garage/Paints"));
    ASSERT_TRUE(tap("Garage/Paints/Paint2"));
    // Paint tiles are numbered from zero like the colours, so Paint2 gives Colors[2], applied to
    // the material of car 3 and no other index.
    EXPECT_EQ(m.carsMaterial[3]->color, m.Colors[2]);
    ASSERT_TRUE(tap("Garage/DriveButton"));
    EXPECT_EQ(platform().store.getInt(keys::SelectedVehicle), 3);
    EXPECT_TRUE(shown("LevelSelection"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_TRUE(m.MainCamera->activeSelf());
    EXPECT_FALSE(m.GarageCamera->activeSelf());
    // Leaving the garage takes the car off the stand; a later visit puts one there again.
    EXPECT_EQ(m.SpawnObject.get(), nullptr);
}

TEST_F(MenuScene, TheBackKeyAnywhereOffersTheMainPanelQuitOrStaying) {
    MenuManagerScippt& m = openMenu();
    ASSERT_TRUE(tap("MainPanel/GarageButton"));
    // The key press is seen when the next frames run, hence the step before looking at the panel.
    platform().input.pressKey(Key::Escape);
    step(0.05f);
    EXPECT_TRUE(shown("ExitPanel"));
    ASSERT_TRUE(tap("ExitPanel/Card/StayButton"));
    EXPECT_FALSE(shown("ExitPanel"));
    // Staying closes just the dialog, with the garage still open behind it.
    EXPECT_TRUE(shown("Garage"));

    platform().input.pressKey(Key::Escape);
    step(0.05f);
    ASSERT_TRUE(tap("ExitPanel/Card/MainMenuButton"));
    step(0.05f);
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_FALSE(shown("ExitPanel"));
    EXPECT_TRUE(m.MainCamera->activeSelf());
    // This way out must clean up as the garage's own exits do: main camera on and the stand empty.
    EXPECT_EQ(m.SpawnObject.get(), nullptr);

    ASSERT_TRUE(tap("MainPanel/QuitButton"));
    EXPECT_TRUE(shown("QuitWindow"));
    ASSERT_TRUE(tap("QuitWindow/Card/QuitButton"));
    // The engine records the wish to quit instead of ending the process, so the test can read it.
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuScene, TheSettingsAreChangedThroughTheirTiles) {
    openMenu();
    ASSERT_TRUE(tap("MainPanel/SettingsButton"));
    EXPECT_TRUE(shown("Settings"));
    EXPECT_FALSE(shown("MainPanel"));
    // The buttons scheme is marked although nothing was stored, so it is the default.
    EXPECT_EQ(at("Settings/Card/ButtonControl").getComponent<Image>()->color(), colors::kRed);
    ASSERT_TRUE(tap("Settings/Card/TiltControl"));
    EXPECT_EQ(platform().store.getInt(keys::Controls), 2);
    EXPECT_EQ(at("Settings/Card/TiltControl").getComponent<Image>()->color(), colors::kRed);
    ASSERT_TRUE(tap("Settings/Card/SoundOn"));
    // The SoundOn tile stores 1, the value for silence, and the music object goes inactive.
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 1);
    EXPECT_FALSE(scene().findPath("MenuMusic")->activeSelf());
    // The same tile as before: a first tap chooses the scheme, and a tap on the scheme already
    // chosen leaves the screen.
    ASSERT_TRUE(tap("Settings/Card/TiltControl"));
    EXPECT_FALSE(shown("Settings")) << "the chosen tile pressed again closes the settings";
    EXPECT_TRUE(shown("MainPanel"));
}

TEST_F(MenuScene, TheCircuitRaceButtonLeadsToItsMenuAndBackBehindALoadingBar) {
    openMenu();
    ASSERT_TRUE(tap("MainPanel/CircuitButton"));
    EXPECT_EQ(scene().name(), scenes::MenuLive);
    EXPECT_TRUE(scene().findPath("LiveCanvas/Cover")->activeSelf());
    // Just over the two seconds for which the cover stays; until then it lies over the menu.
    step(2.1f);
    EXPECT_FALSE(scene().findPath("LiveCanvas/Cover")->activeSelf()) << "the cover goes after two seconds";
    ASSERT_NE(platform().ui.tap(*scene().findPath("LiveCanvas/MainPanel/HighwayButton")), nullptr);
    engine.runFrame(kFrame);
    EXPECT_TRUE(scene().findPath("LiveCanvas/LoadingPanel")->activeSelf());
    // Stops as soon as the scene changes, and after 600 frames, ten seconds, if the bar never
    // finishes.
    for (int i = 0; i < 600 && scene().name() == scenes::MenuLive; ++i)
        engine.runFrame(kFrame);
    EXPECT_EQ(scene().name(), scenes::MainMenuScene);
    // 2.1 seconds were spent on the cover, then 40 ticks of the bar. The slack of half a second
    // takes in the single frames run after the taps.
    EXPECT_NEAR(engine.time().time, 2.1 + 40 * levelLoadingPanel::kTickSeconds, 0.5)
        << "the bar began at 0.6";
}

// Keys and a pad walk the same screens: the focus steps between buttons, Enter or the pad's bottom
// button presses, the back key opens the way out.
TEST_F(MenuScene, TheScreensAreWalkedWithTheKeyboardAndWithAGamepad) {
    platform().store.setInt(keys::blinkbtnOff, 1);
    openMenu();
    // Presses one key and lets a few frames pass, so that each press is handled before the next
    // one comes.
    auto key = [this](Key k) {
        platform().input.pressKey(k);
        step(0.05f);
    };
    key(Key::Down);  // nothing focused yet: the first button takes the focus
    ASSERT_NE(platform().ui.focused(), nullptr);
    EXPECT_EQ(platform().ui.focused()->gameObject().name(), "PlayButton");
    key(Key::Down);
    EXPECT_EQ(platform().ui.focused()->gameObject().name(), "GarageButton");
    key(Key::Return);
    EXPECT_TRUE(shown("Garage"));
    // The garage's buttons take the focus in turn: the arrows step through the cars.
    Button* next = at("Garage/NextCar").getComponent<Button>();
    // Focus is set directly here; the walk from button to button was checked on the main panel
    // above.
    ASSERT_TRUE(platform().ui.setFocus(next));
    key(Key::Return);
    EXPECT_EQ(scene().findObjectOfType<MenuManagerScippt>()->currentVehicle, 1);
    key(Key::Escape);
    EXPECT_TRUE(shown("ExitPanel"));

    // A gamepad: the d-pad moves the focus within the dialog, the bottom button presses.
    GamepadState pad;
    pad.connected = true;
    // A pad is passed on as a whole state, so a press is made of two: held, then released. Without
    // the release the button would still be down at the next call and a second press could not be
    // told from the first.
    auto padPress = [this, &pad](GamepadButton button) {
        pad.setHeld(button, true);
        platform().input.setGamepad(pad);
        step(0.05f);
        pad.setHeld(button, false);
        platform().input.setGamepad(pad);
        step(0.05f);
    };
    // Starts from a known button, so a single step to the left has one expected target.
    ASSERT_TRUE(platform().ui.setFocus(at("ExitPanel/Card/QuitButton").getComponent<Button>()));
    padPress(GamepadButton::DpadLeft);
    EXPECT_EQ(platform().ui.focused()->gameObject().name(), "MainMenuButton");
    padPress(GamepadButton::South);
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_FALSE(shown("ExitPanel"));
}

TEST_F(MenuScene, TheStartSceneOpensTheMenuOnItsMainPanel) {
    engine.loadSceneNow(scenes::Splash);
    // The start scene must still be there at 1.9 seconds and be gone at 2.9, which puts the change
    // between the two.
    step(1.9f);
    EXPECT_EQ(scene().name(), scenes::Splash);
    step(1);
    // Stops the test if the menu is not loaded, since shown() looks for objects of that scene.
    ASSERT_EQ(scene().name(), scenes::MainMenuScene);
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_FALSE(platform().device.busyIndicatorSpinning());
}

}  // namespace
}  // namespace tv::testing
