// The two places the settings are changed: the menu's settings panel and a level's pause panel,
// with the level's music.
#include "frontend/BackgroundMusic.hpp"
#include "frontend/PauseSettingScript.hpp"
#include "frontend/crash_vibration.hpp"
#include "level/GameMangerScript.hpp"
#include "menu_fixture.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv::testing {
namespace {

using MenuSettingsTest = MenuTest;

// Presses the settings buttons of both panels by calling their methods, then checks the tints, the
// on and off indicators and the stored values. The store links the two panels: 0 means on and 1
// off for sound and vibration, while 0, 1 and 2 choose buttons, steering and tilt. The menu tests
// start from openMenu(), the level tests from loadLevel(), and a value meant to be there at
// start-up must be stored before either call. In a level, a press must also reach the music or the
// running car at once. Tints are compared in the order buttons, steering, tilt.
std::array<Color, 3> tints(const MenuManagerScippt& m) {
    return {m.ButtonControlButton->getComponent<Image>()->color(),
            m.SteerControlButton->getComponent<Image>()->color(),
            m.TiltControlButton->getComponent<Image>()->color()};
}

// Red marks the chosen scheme and white the other two; the fixture's grey is neither, so a button
// that was never tinted stands out.
const Color kR = colors::kRed, kW = colors::kWhite;

TEST_F(MenuSettingsTest, AFreshStoreShowsButtonsChosenSoundAndVibrationOnAndMusicPlaying) {
    MenuManagerScippt& m = openMenu();
    EXPECT_EQ(tints(m), (std::array<Color, 3>{kR, kW, kW}));
    EXPECT_TRUE(m.Sound);
    EXPECT_TRUE(m.SoundOnButton->activeSelf());
    EXPECT_FALSE(m.SoundOffButton->activeSelf());
    EXPECT_TRUE(m.MainMenuSound->activeSelf());
    EXPECT_TRUE(m.MainMenuSound->getComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(m.Vibration);
    EXPECT_TRUE(m.VibrationOnButton->activeSelf());
    EXPECT_FALSE(m.VibrationOffButton->activeSelf());
}

TEST_F(MenuSettingsTest, StoredSettingsAreShownAndUnknownValuesLeaveTheScenesLook) {
    // A pointer, not a reference, because the second openMenu() below loads the scene again and
    // returns a different menu object.
    MenuManagerScippt* m =
        &openMenu({{keys::Controls, 2}, {keys::SoundControl, 1}, {keys::VibrationControl, 1}});
    EXPECT_EQ(tints(*m), (std::array<Color, 3>{kW, kW, kR}));
    EXPECT_FALSE(m->Sound);
    EXPECT_FALSE(m->MainMenuSound->activeSelf());
    EXPECT_TRUE(m->SoundOffButton->activeSelf());
    EXPECT_FALSE(m->Vibration);
    EXPECT_TRUE(m->VibrationOffButton->activeSelf());

    // None of these values is one the menu knows, so it must touch neither tints nor indicators:
    // all three buttons stay grey, and both indicators of each pair stay visible, as the fixture
    // creates them.
    m = &openMenu({{keys::Controls, 7}, {keys::SoundControl, 5}, {keys::VibrationControl, -1}});
    EXPECT_EQ(tints(*m), (std::array<Color, 3>{kUntinted, kUntinted, kUntinted}));
    EXPECT_TRUE(m->SoundOnButton->activeSelf() && m->SoundOffButton->activeSelf()) << "as the scene set them";
    EXPECT_TRUE(m->VibrationOnButton->activeSelf() && m->VibrationOffButton->activeSelf());
}

TEST_F(MenuSettingsTest, ASecondPressOfTheSameControlButtonClosesThePanel) {
    MenuManagerScippt& m = openMenu();
    m.ActivatePanel(m.OptionPanel.get());
    // Hidden by hand, as the fixture shows it from the start; otherwise the later check that
    // closing the settings brings it back would prove nothing.
    m.DeActivatePanel(m.mainmenupenal.get());

    m.SteerControlsBtn();
    EXPECT_EQ(platform().store.getInt(keys::Controls), 1);
    EXPECT_EQ(tints(m), (std::array<Color, 3>{kW, kR, kW}));
    EXPECT_TRUE(m.OptionPanel->activeSelf()) << "the first press leaves the panel open";
    m.TiltControlsBtn();
    EXPECT_EQ(platform().store.getInt(keys::Controls), 2);
    EXPECT_TRUE(m.OptionPanel->activeSelf());
    // Each button keeps its own count, and pressing another does not clear it: steering goes 1,
    // tilt 1, then steering 2, which closes the panel. The choice is still stored on that closing
    // press.
    m.SteerControlsBtn();
    EXPECT_EQ(platform().store.getInt(keys::Controls), 1);
    EXPECT_FALSE(m.OptionPanel->activeSelf()) << "steering pressed again, tilt between";
    EXPECT_TRUE(m.mainmenupenal->activeSelf());
    EXPECT_EQ(m.pressBCB() + m.pressSCB() + m.pressTCB(), 0) << "closing resets every counter";
    EXPECT_TRUE(m.SelectBtnSound->isPlaying()) << "closing clicks";

    m.ActivatePanel(m.OptionPanel.get());
    m.SteerControlsBtn();
    EXPECT_TRUE(m.OptionPanel->activeSelf()) << "counting starts again";
    // Leaving by the back button must clear the count as well. The one steering press above would
    // otherwise remain, and the first press after reopening would close the panel.
    m.BackFunction();
    EXPECT_FALSE(m.OptionPanel->activeSelf());
    EXPECT_EQ(m.pressSCB(), 0);
}

TEST_F(MenuSettingsTest, TogglesFlipTheirIndicatorsAndStoreZeroForOn) {
    MenuManagerScippt& m = openMenu();
    m.SoundButton();
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 1);
    EXPECT_FALSE(m.MainMenuSound->activeSelf());
    EXPECT_TRUE(m.SoundOffButton->activeSelf());
    m.SoundButton();
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 0);
    // Switching off deactivates the music's whole object, so switching on must both reactivate it
    // and get its source playing again.
    EXPECT_TRUE(m.MainMenuSound->activeSelf());
    EXPECT_TRUE(m.MainMenuSound->getComponent<AudioSource>()->isPlaying()) << "the music comes back";
    m.VibrationButton();
    EXPECT_EQ(platform().store.getInt(keys::VibrationControl), 1);
    EXPECT_TRUE(m.VibrationOffButton->activeSelf());
    EXPECT_FALSE(m.VibrationOnButton->activeSelf());
    m.VibrationButton();
    EXPECT_EQ(platform().store.getInt(keys::VibrationControl), 0);
}

TEST_F(MenuSettingsTest, ACrashBuzzesOnlyWhileVibrationIsSwitchedOn) {
    MenuManagerScippt& m = openMenu();
    // The call is given only the platform, not the menu, so the menu's switch can reach it only
    // through the stored setting. The pulses recorded go 1, still 1 while switched off, then 2.
    vibrateOnCrash(platform());
    ASSERT_EQ(platform().device.vibrations().size(), 1u);
    EXPECT_FLOAT_EQ(platform().device.vibrations()[0].seconds, kCrashPulseSeconds);
    m.VibrationButton();
    vibrateOnCrash(platform());
    EXPECT_EQ(platform().device.vibrations().size(), 1u) << "switched off in the settings";
    m.VibrationButton();
    vibrateOnCrash(platform());
    EXPECT_EQ(platform().device.vibrations().size(), 2u);
}

// ---- a level scene in miniature ----------------------------------------------------------

class LevelSettingsTest : public GameTest {
  protected:
    // Loads a fresh level and runs it just long enough for start-up. Stored settings and the
    // random seed must be set before the call, since the music and the pause panel take them as
    // they start. Each call replaces the pointers below, and those from an earlier level must not
    // be used again.
    void loadLevel() {
        load("Level1", [this](Scene& s) {
            GameObject& musicObject = s.createObject("Music");
            source = &musicObject.addComponent<AudioSource>();
            // The source must not start by itself: whether it plays is then up to BackgroundMusic,
            // and the tests for silence mean something.
            source->playOnAwake = false;
            source->loop = true;
            music = &musicObject.addComponent<BackgroundMusic>();
            music->otherClip1 = "music1";
            music->otherClip2 = "music2";
            music->otherClip3 = "music3";
            music->A1 = source;

            // The level controller drives the player's car from its list of cars.
            auto& controller = s.createObject("Controller").addComponent<GameMangerScript>();
            controller.PlayerVehicles = {
                Prefab{"TestCar", [](GameObject& root) { root.addComponent<VehicleController>(); }}};
            gm = &controller;

            GameObject& panel = s.createObject("PauseMenu");
            pause = &panel.addComponent<PauseSettingScript>();
            // The first entry spells out std::pair so that the list's element type can be deduced;
            // the plain braces after it could not supply one.
            for (auto [field, name] : {std::pair{&PauseSettingScript::ButtonControlButton, "Buttons"},
                                       {&PauseSettingScript::SteerControlButton, "Steer"},
                                       {&PauseSettingScript::TiltControlButton, "Tilt"}}) {
                GameObject& b = s.createObject(name, &panel);
                b.addComponent<Image>().setColor(kUntinted);
                pause->*field = &b;
            }
            pause->SoundOnButton = &s.createObject("SoundOn", &panel);
            pause->SoundOffButton = &s.createObject("SoundOff", &panel);
            pause->VibrationOnButton = &s.createObject("VibrationOn", &panel);
            pause->VibrationOffButton = &s.createObject("VibrationOff", &panel);
        });
        step(0.05f);
        // The car does not exist until the controller has spawned it from its list, so it can be
        // fetched only after the step above.
        car = gm->PlayerCarrrrr.get();
        ASSERT_NE(car, nullptr);
    }
    GameMangerScript* gm = nullptr;
    AudioSource* source = nullptr;
    BackgroundMusic* music = nullptr;
    VehicleController* car = nullptr;
    PauseSettingScript* pause = nullptr;
};

TEST_F(LevelSettingsTest, TheLevelsMusicPlaysOneOfThreeTracksAtAFifthOfFullVolume) {
    std::set<int> drawn;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // Seeded before the load because the track is drawn during start-up. Fixed seeds make the
        // draws repeatable, and counter 0, 1 or 2 must match music1, music2 or music3.
        platform().random.reseed(seed);
        loadLevel();
        ASSERT_GE(music->counter(), 0);
        ASSERT_LE(music->counter(), 2);
        drawn.insert(music->counter());
        EXPECT_EQ(source->clip, "music" + std::to_string(music->counter() + 1));
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume, 0.2f);
    }
    EXPECT_EQ(drawn.size(), 3u) << "every track comes up";
}

TEST_F(LevelSettingsTest, SoundSwitchedOffInTheMenuKeepsTheNextLevelSilent) {
    // The menu's toggle, then the level scene that follows.
    engine.buildList().add(scenes::Splash, [](Scene&) {});
    // Only the music object is filled in, as the sound button is the only one pressed here. The
    // menu pointer found below belongs to this scene and is not used after loadLevel() replaces
    // it.
    engine.buildList().add(scenes::MainMenuScene, [](Scene& s) {
        auto& m = s.createObject("Menu").addComponent<MenuManagerScippt>();
        m.MainMenuSound = &s.createObject("MenuMusic");
    });
    engine.loadSceneNow(scenes::MainMenuScene);
    step(0.05f);
    auto* menu = scene().findObjectOfType<MenuManagerScippt>();
    menu->SoundButton();
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 1);

    loadLevel();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.2f) << "the volume is set whether or not it plays";
    EXPECT_FALSE(pause->Sound);
    EXPECT_TRUE(pause->SoundOffButton->activeSelf());

    // Switched on in the pause panel: the music plays at once and the setting is stored.
    pause->SoundButton();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 0);
    EXPECT_TRUE(pause->SoundOnButton->activeSelf());
}

TEST_F(LevelSettingsTest, WithSoundOnThePausePanelsFirstSoundPressStopsTheMusic) {
    loadLevel();
    EXPECT_TRUE(pause->Sound);
    // loadLevel() never sets this field, so the panel must have looked the music up by itself.
    EXPECT_EQ(pause->BackGroundMusic.get(), music) << "found in the scene";
    pause->SoundButton();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 1);
}

TEST_F(LevelSettingsTest, ChoosingAControlSchemeOnThePausePanelSwitchesTheRunningCarAtOnce) {
    loadLevel();
    // The order of the rows matters. Tilt sets the accelerometer flag, steering must clear it and
    // set the wheel flag, and buttons must clear that one too. Buttons come last because 0 is also
    // the fresh store's scheme, so pressing them first would show no change in the car.
    const struct {
        const char* press;  ///< the button's operation
        int stored;
        bool wheel, tilt;
        std::array<Color, 3> tints;
    } cases[] = {{"TiltControlsBtn", 2, false, true, {kW, kW, kR}},
                 {"SteerControlsBtn", 1, true, false, {kW, kR, kW}},
                 {"ButtonControlsBtn", 0, false, false, {kR, kW, kW}}};
    EXPECT_EQ(pause->ButtonControlButton->getComponent<Image>()->color(), kUntinted)
        << "the tints are the scene's until a button is pressed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        // The operation is called by its name, and a failed call ends the test here, before the
        // checks below could report on a press that never happened.
        ASSERT_TRUE(pause->callOperation(c.press));
        EXPECT_EQ(platform().store.getInt(keys::Controls), c.stored);
        EXPECT_EQ(car->useSteeringWheel, c.wheel);
        EXPECT_EQ(car->useAccelerometer, c.tilt);
        EXPECT_EQ(pause->ButtonControlButton->getComponent<Image>()->color(), c.tints[0]);
        EXPECT_EQ(pause->SteerControlButton->getComponent<Image>()->color(), c.tints[1]);
        EXPECT_EQ(pause->TiltControlButton->getComponent<Image>()->color(), c.tints[2]);
        EXPECT_TRUE(pause->gameObject().activeSelf()) << "the panel stays";
    }
}

TEST_F(LevelSettingsTest, ThePausePanelReadsItsSwitchesOnceAndCountsAnyNonZeroValueAsOff) {
    // The menu leaves its indicators alone for a value it does not know, but here 3 counts as off
    // just as 1 does.
    platform().store.setInt(keys::SoundControl, 3);
    platform().store.setInt(keys::VibrationControl, 1);
    loadLevel();
    EXPECT_FALSE(pause->Sound);
    EXPECT_FALSE(pause->Vibration);
    EXPECT_TRUE(pause->VibrationOffButton->activeSelf());
    EXPECT_FALSE(pause->VibrationOnButton->activeSelf());
    pause->VibrationButton();
    EXPECT_EQ(platform().store.getInt(keys::VibrationControl), 0);
    EXPECT_TRUE(pause->VibrationOnButton->activeSelf());
    // Changed behind the panel's back: the press above left its own flag on, and a panel that read
    // the store again would now report off.
    platform().store.setInt(keys::VibrationControl, 1);
    EXPECT_TRUE(pause->Vibration) << "the panel keeps its own state from its start on";
}

}  // namespace
}  // namespace tv::testing
