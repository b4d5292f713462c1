/*
 * Calls the circuit menu's button handlers and checks what they leave in the controller's fields,
 * in the visible objects and texts of the scene, and in the key store. The fixture registers three
 * small scenes, and loadMenu builds the menu scene anew with its controller already wired to its
 * objects. The store outlives a reload, so a test of how the menu starts writes its settings
 * before loadMenu, and a test that reloads looks the controller up again through menu().
 */
#include "circuit/MainMenuManager.hpp"

#include "circuit/circuit_levels.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/camera.hpp"
#include "race_fixture.hpp"

namespace tv::testing {
namespace {

// The circuit menu with every object its controller works on, a garage of six cars, the six
// level lists laid out as the scene lays them out, and the race scene behind it.
class MenuTest : public GameTest {
  protected:
    // The builders run when a scene is loaded, not here, so build reads opponentCars at load time.
    // The other two scenes hold a single named object, enough for a test to tell by the scene name
    // where a load ended.
    MenuTest() {
        BuildList& list = engine.buildList();
        list.add(scenes::MainMenuScene, [](Scene& s) { s.createObject("TrafficMenu"); });
        list.add(scenes::MenuLive, [this](Scene& s) { build(s); });
        list.add(scenes::MyScene, [](Scene& s) { s.createObject("Race"); });
    }
    // Runs one frame of zero length after the load, so the controller starts up and applies the
    // stored settings while no game time passes. Calling it again replaces the menu, and a
    // reference taken from menu() earlier must not be used after that.
    void loadMenu() {
        ASSERT_TRUE(engine.loadSceneNow(scenes::MenuLive));
        engine.runFrame(0);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.runFrame(1.0f / 60);
    }
    MainMenuManager& menu() { return *scene().findObjectOfType<MainMenuManager>(); }
    PrefStore& store() { return platform().store; }
    std::string text(const Ref<Text>& t) { return t ? t->text() : "<none>"; }
    bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    // Counts the show cars among the root objects. Searching backwards from position 0 can match
    // only at the start of the name, which makes it a prefix test; a car already marked for
    // destruction is left out, so a replaced car does not count twice.
    int carsOnShow() {
        int n = 0;
        for (GameObject* root : scene().roots())
            n += root->name().rfind("ShowCar", 0) == 0 && !root->destroyPending();
        return n;
    }
    std::string carOnShow() { return menu().SpawnObject ? menu().SpawnObject->name() : "<none>"; }

    // Length of the AIVehicles list that build fills in. The opponent picker stops two short of
    // it, so 8 gives a highest choice of 6.
    int opponentCars = 8;

  private:
    GameObject& object(Scene& s, GameObject* parent, const std::string& name, bool active = true) {
        GameObject& o = s.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    Ref<GameObject> button(Scene& s, GameObject& parent, const std::string& name, bool active = true) {
        GameObject& o = object(s, &parent, name, active);
        o.addComponent<Image>();
        o.addComponent<Button>();
        return &o;
    }
    // Fills one list of level buttons and its parallel list of locks, so the same index addresses
    // both. From slot 1 on, a hidden button goes with a visible lock, which lets a test see
    // exactly which slots the controller opened. The null entries in slot 0 of the longer lists
    // make level 5 sit in slot 5. Object names carry the slot number, so Level0 in an easy list is
    // level 1.
    void levelList(Scene& s, GameObject& canvas, const std::string& name,
                   std::vector<Ref<GameObject>>& buttons, std::vector<Ref<GameObject>>& locks, bool easy) {
        GameObject& list = object(s, &canvas, name);
        // Easy lists: level n in slot n - 1, level 1 open from the start; the others level n in slot n.
        const int slots = easy ? 24 : 25;
        for (int slot = 0; slot < slots; ++slot) {
            const bool empty = !easy && slot == 0;
            buttons.emplace_back(empty ? nullptr
                                       : button(s, list, "Level" + std::to_string(slot), easy && slot == 0));
            locks.emplace_back(
                empty ? nullptr : &object(s, &list, "Lock" + std::to_string(slot), !(easy && slot == 0)));
        }
    }
    // Hands the controller its objects before the first frame runs, since start-up already shows,
    // hides and tints them. The on and off buttons, the music and both cameras start active, so
    // any of these found hidden after loadMenu was hidden by the controller.
    void build(Scene& s) {
        auto& m = s.createObject("MenuManager").addComponent<MainMenuManager>();
        for (int car = 0; car < 6; ++car)
            m.PlayerVehicles.push_back({"ShowCar" + std::to_string(car), [](GameObject&) {}});
        for (int car = 0; car < opponentCars; ++car)
            m.AIVehicles.push_back({"Opponent", [](GameObject&) {}});
        GameObject& stand = object(s, nullptr, "Stand");
        stand.transform().setPosition({0, 0.5f, 20});
        m.spawnpostion = &stand;
        m.TotalTracks = 24;
        GameObject& canvas = object(s, nullptr, "Canvas");
        canvas.addComponent<Canvas>();
        m.NoOfCar = &object(s, &canvas, "Opponents").addComponent<Text>();
        GameObject& toggle = *button(s, canvas, "Direction");
        m.ReversButtonText = &object(s, &toggle, "Label").addComponent<Text>();
        m.NoOfTracksText = &object(s, &canvas, "Track").addComponent<Text>();
        m.SoundOnButton = button(s, canvas, "SoundOn");
        m.SoundOffButton = button(s, canvas, "SoundOff");
        m.VibrationOnButton = button(s, canvas, "VibrationOn");
        m.VibrationOffButton = button(s, canvas, "VibrationOff");
        m.SteerControlButton = button(s, canvas, "Steer")->getComponent<Image>();
        m.ButtonControlButton = button(s, canvas, "Buttons")->getComponent<Image>();
        m.TiltControlButton = button(s, canvas, "Tilt")->getComponent<Image>();
        levelList(s, canvas, "Easy", m.LevelButtons, m.LockButtons, true);
        levelList(s, canvas, "EasyRally", m.RallyLevelButtons, m.RallyLockBuutons, true);
        levelList(s, canvas, "Medium", m.MediumLevelButtons, m.MediumLockButtons, false);
        levelList(s, canvas, "MediumRally", m.MeduimRallyLevelButtons, m.MediumRallyLockBuutons, false);
        levelList(s, canvas, "Hard", m.HardLevelButtons, m.HardLockButtons, false);
        levelList(s, canvas, "HardRally", m.HardRallyLevelButtons, m.HardRallyLockBuutons, false);
        m.source = &object(s, nullptr, "Click").addComponent<AudioSource>();
        m.Backsource = &object(s, nullptr, "BackClick").addComponent<AudioSource>();
        m.MenuSound = &object(s, nullptr, "Music");
        m.quitConfirmWindow = &object(s, &canvas, "Quit", false);
        m.Next = button(s, canvas, "Next", false);
        m.Pre = button(s, canvas, "Pre", false);
        m.Play = button(s, canvas, "Play", false);
        m.Back = button(s, canvas, "Back", false);
        m.Garage = &object(s, nullptr, "Garage", false);
        m.SpawnPosition = &object(s, nullptr, "SpawnPosition", false);
        GameObject& lock = object(s, &canvas, "CarLock", false);
        object(s, &lock, "Reason").addComponent<Text>();
        m.CarLockBtn = &lock;
        GameObject& loading = object(s, &canvas, "Loading", false);
        m.LoadingImage = &loading;
        auto& bar = object(s, &loading, "Bar").addComponent<Slider>();
        bar.setRange(0, 100);
        m.ProgressSlider = &bar;
        m.LoadingText = &object(s, &loading, "Percent").addComponent<Text>();
        GameObject& main = object(s, nullptr, "MainCamera");
        main.addComponent<Camera>();
        m.MainCamera = &main;
        GameObject& garage = object(s, nullptr, "GarageCamera");
        garage.addComponent<Camera>();
        m.GarageCamera = &garage;
    }
};

TEST_F(MenuTest, StartUpShowsTheStoredSettingsAndTheMenuView) {
    struct Case {
        int sound, vibration, controls;
    };
    // A stored 0 means on for sound and vibration, and 1 means off; controls are 0 for buttons, 1
    // for steering and 2 for tilt. The third case combines sound on with vibration off, so mixing
    // up the two keys would fail here.
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{0, 1, 2}}) {
        SCOPED_TRACE(c.controls);
        engine.setTimeScale(0);  // as a frozen race leaves it
        store().setInt(keys::SoundControl, c.sound);
        store().setInt(keys::VibrationControl, c.vibration);
        store().setInt(keys::Controls, c.controls);
        loadMenu();
        MainMenuManager& m = menu();
        EXPECT_FLOAT_EQ(engine.timeScale(), 1);
        EXPECT_EQ(shown(m.SoundOnButton), c.sound == 0);
        EXPECT_EQ(shown(m.SoundOffButton), c.sound == 1);
        EXPECT_EQ(shown(m.MenuSound), c.sound == 0);
        EXPECT_EQ(m.Sound, c.sound == 0);
        EXPECT_EQ(shown(m.VibrationOnButton), c.vibration == 0);
        EXPECT_EQ(m.Vibration, c.vibration == 0);
        EXPECT_EQ(m.ButtonControlButton->color(), c.controls == 0 ? colors::kRed : colors::kWhite);
        EXPECT_EQ(m.SteerControlButton->color(), c.controls == 1 ? colors::kRed : colors::kWhite);
        EXPECT_EQ(m.TiltControlButton->color(), c.controls == 2 ? colors::kRed : colors::kWhite);
        EXPECT_TRUE(shown(m.MainCamera));
        EXPECT_FALSE(shown(m.GarageCamera));
        EXPECT_EQ(m.AiCars, 2);
        EXPECT_EQ(m.TrackNO, 1);
        EXPECT_FALSE(m.ReverseBtn);
    }
}

TEST_F(MenuTest, SoundOffAtStartSilencesTheMusicAndTheToggleBringsItBack) {
    store().setInt(keys::SoundControl, 1);
    loadMenu();
    MainMenuManager& m = menu();
    EXPECT_FALSE(shown(m.MenuSound));
    EXPECT_TRUE(shown(m.SoundOffButton));
    m.SoundButton();
    EXPECT_EQ(store().getInt(keys::SoundControl), 0);
    EXPECT_TRUE(shown(m.MenuSound));
    EXPECT_TRUE(shown(m.SoundOnButton));
    EXPECT_FALSE(shown(m.SoundOffButton));
    // Vibration has no stored value yet and counts as on, which is 0. Three presses give 1, 0 and
    // 1; the store is checked after the second and the third.
    m.VibrationButton();
    m.VibrationButton();
    EXPECT_EQ(store().getInt(keys::VibrationControl), 0);
    m.VibrationButton();
    EXPECT_EQ(store().getInt(keys::VibrationControl), 1);
    EXPECT_TRUE(shown(m.VibrationOffButton));
}

TEST_F(MenuTest, TheControlChoiceStoresItsSchemeAndTintsItsButtonRed) {
    loadMenu();
    MainMenuManager& m = menu();
    m.SteerControlsBtn();
    EXPECT_EQ(store().getInt(keys::Controls), 1);
    EXPECT_EQ(m.SteerControlButton->color(), colors::kRed);
    EXPECT_EQ(m.ButtonControlButton->color(), colors::kWhite);
    m.TiltControlsBtn();
    EXPECT_EQ(store().getInt(keys::Controls), 2);
    EXPECT_EQ(m.SteerControlButton->color(), colors::kWhite);
    EXPECT_EQ(m.TiltControlButton->color(), colors::kRed);
    m.ButtonControlsBtn();
    EXPECT_EQ(store().getInt(keys::Controls), 0);
    EXPECT_EQ(m.ButtonControlButton->color(), colors::kRed);
}

TEST_F(MenuTest, TheOpponentPickerRunsFromTwoToTheCarListLessTwo) {
    loadMenu();
    MainMenuManager& m = menu();
    m.AiVehicleDecrease();
    EXPECT_EQ(m.AiCars, 2);
    EXPECT_FALSE(store().hasKey(keys::TotalOpponents));
    // Four presses take the count from 2 to 6, the list of eight less two; the other six are past
    // the limit and have no effect.
    for (int k = 0; k < 10; ++k)
        m.AiVehicleIncrease();
    EXPECT_EQ(m.AiCars, 6);
    EXPECT_EQ(text(m.NoOfCar), "6");
    EXPECT_EQ(store().getInt(keys::TotalOpponents), 6);
    m.AiVehicleDecrease();
    EXPECT_EQ(store().getInt(keys::TotalOpponents), 5);
    EXPECT_EQ(text(m.NoOfCar), "5");
}

TEST_F(MenuTest, TheTrackPickerRunsFromOneToTheTracksOnOfferAndSelectTrackStoresAnyNumber) {
    loadMenu();
    MainMenuManager& m = menu();
    // TotalTracks is the upper limit and is read at the press, not at start-up, so it can be
    // lowered after loading. From track 1, 14 of the 30 presses reach 15 and the rest change
    // nothing.
    m.TotalTracks = 15;
    m.TrackNoDecrease();
    EXPECT_EQ(m.TrackNO, 1);
    for (int k = 0; k < 30; ++k)
        m.TrackNoIncrease();
    EXPECT_EQ(m.TrackNO, 15);
    EXPECT_EQ(text(m.NoOfTracksText), "15");
    EXPECT_EQ(store().getInt(keys::TrackNumber), 15);
    // SelectTrack writes its number straight to the store, with no check against TotalTracks and
    // no move of the picker, so 40 is stored while the field and the label stay at 15.
    m.SelectTrack(40);
    EXPECT_EQ(store().getInt(keys::TrackNumber), 40);
    EXPECT_EQ(m.TrackNO, 15);
    EXPECT_EQ(text(m.NoOfTracksText), "15");
}

TEST_F(MenuTest, TheDirectionToggleReadsReverseOnWhileTheStoredDirectionIsNormal) {
    loadMenu();
    MainMenuManager& m = menu();
    // The flag starts false. The first press sets it and stores 0, the second clears it and stores
    // 1, so the stored value is the opposite of the flag and of the label.
    m.ReverseButton();
    EXPECT_TRUE(m.ReverseBtn);
    EXPECT_EQ(text(m.ReversButtonText), "Reverse ON");
    EXPECT_EQ(store().getInt(keys::Reverse), 0);
    m.ReverseButton();
    EXPECT_FALSE(m.ReverseBtn);
    EXPECT_EQ(text(m.ReversButtonText), "Reverse OFF");
    EXPECT_EQ(store().getInt(keys::Reverse), 1);
}

TEST_F(MenuTest, ALapCircuitIsNeverOfferedTheOtherWayRound) {
    loadMenu();
    MainMenuManager& m = menu();
    m.ReverseButton();
    m.ReverseButton();  // the opposite way
    ASSERT_EQ(store().getInt(keys::Reverse), 1);
    Button& toggle = *m.ReversButtonText->gameObject().getComponentInParent<Button>();
    for (int k = 0; k < 11; ++k)
        m.TrackNoIncrease();
    EXPECT_EQ(m.TrackNO, 12);
    EXPECT_EQ(store().getInt(keys::Reverse), 1);
    EXPECT_TRUE(toggle.interactable());
    m.TrackNoIncrease();  // lap circuit 13
    EXPECT_EQ(store().getInt(keys::Reverse), 0);
    EXPECT_EQ(text(m.ReversButtonText), "Reverse ON");
    EXPECT_FALSE(toggle.interactable());
    // Going back to a road track frees the button but does not restore the 1 that circuit 13
    // overwrote.
    m.TrackNoDecrease();
    EXPECT_TRUE(toggle.interactable());
    EXPECT_EQ(store().getInt(keys::Reverse), 0);
    // With the label at Reverse ON, this press is the one that stores 1, so the 0 found after
    // SelectTrack is that call's doing: choosing a lap circuit directly resets the direction just
    // as the picker does.
    m.ReverseButton();
    m.SelectTrack(20);
    EXPECT_EQ(store().getInt(keys::Reverse), 0);
}

TEST_F(MenuTest, TheGarageShowsOneCarAtATimeAndStopsAtBothEnds) {
    loadMenu();
    MainMenuManager& m = menu();
    m.ActivateGarageObjects();
    EXPECT_TRUE(shown(m.GarageCamera));
    EXPECT_FALSE(shown(m.MainCamera));
    for (const Ref<GameObject>* o : {&m.Next, &m.Pre, &m.Play, &m.Garage, &m.SpawnPosition})
        EXPECT_TRUE(shown(*o));
    EXPECT_EQ(carOnShow(), "ShowCar0");
    EXPECT_EQ(m.SpawnObject->transform().position(), m.spawnpostion->transform().position());
    m.PreviousCar();
    EXPECT_EQ(m.currentVehicle, 0);
    // Eight presses on six cars: the first five move from car 0 to car 5 and the last three stay
    // there. The count after each frame shows that a replaced car goes away and that a press at
    // the end adds no second one.
    for (int k = 0; k < 8; ++k) {
        m.NextCar();
        frames(1);
        EXPECT_EQ(carsOnShow(), 1);
    }
    EXPECT_EQ(m.currentVehicle, 5);
    EXPECT_EQ(carOnShow(), "ShowCar5");
    m.PreviousCar();
    frames(1);
    EXPECT_EQ(carOnShow(), "ShowCar4");
    EXPECT_EQ(carsOnShow(), 1);
    m.DeActivateGarageObjects();
    frames(1);
    EXPECT_EQ(carsOnShow(), 0);
    for (const Ref<GameObject>* o : {&m.Next, &m.Pre, &m.Play, &m.Back, &m.Garage, &m.SpawnPosition})
        EXPECT_FALSE(shown(*o));
}

TEST_F(MenuTest, ALockedCarShowsItsLockAndCannotBeChosen) {
    // L6U is the flag that opens car 1. Car 0 is open without one, and the flag for car 2 is not
    // set.
    store().setInt(keys::L6U, 1);
    loadMenu();
    MainMenuManager& m = menu();
    m.ActivateGarageObjects();
    EXPECT_FALSE(shown(m.CarLockBtn));
    m.NextCar();  // car 1: open
    EXPECT_FALSE(shown(m.CarLockBtn));
    m.SelectCar();
    EXPECT_EQ(store().getInt(keys::SelectedVehicle), 1);
    EXPECT_TRUE(shown(m.MainCamera));
    m.ActivateGarageObjects();
    m.NextCar();  // car 2: still locked
    EXPECT_TRUE(shown(m.CarLockBtn));
    EXPECT_EQ(m.CarLockBtn->getComponentInChildren<Text>()->text(), "WIN LEVEL 10 TO UNLOCK");
    EXPECT_FALSE(m.Play->getComponent<Button>()->interactable());
    // Choosing a locked car must do nothing even when the handler is called directly, past the
    // disabled Play button: the stored choice stays 1 and the garage stays open.
    m.SelectCar();
    EXPECT_EQ(store().getInt(keys::SelectedVehicle), 1);
    EXPECT_TRUE(shown(m.GarageCamera));
    m.BackBtn();
    EXPECT_FALSE(shown(m.CarLockBtn));
    EXPECT_FALSE(shown(m.Next));
}

// The stored number is the highest open level, and the lists place their levels differently. In an
// easy list 5 opens slots 1 to 4 besides slot 0, because level 5 is in slot 4; in the others 1
// opens slot 1 and 24 opens the whole list. A stored 0 opens nothing new.
TEST_F(MenuTest, CheckUnlockLevelsOpensTheSlotsEachListHasReached) {
    struct Case {
        const char* key;
        int stored;
        int firstClosed;  ///< the first slot left locked
        // Pointers to members, so the table can name the lists before a menu exists.
        std::vector<Ref<GameObject>> MainMenuManager::*buttons;
        std::vector<Ref<GameObject>> MainMenuManager::*locks;
    };
    const Case cases[] = {
        {keys::UnlockedEasyModeLevels, 5, 5, &MainMenuManager::LevelButtons, &MainMenuManager::LockButtons},
        {keys::UnlockedEasyModeRallyLevels, 0, 1, &MainMenuManager::RallyLevelButtons,
         &MainMenuManager::RallyLockBuutons},
        {keys::UnlockedMediumModeLevels, 1, 2, &MainMenuManager::MediumLevelButtons,
         &MainMenuManager::MediumLockButtons},
        {keys::UnlockedMediumModeRallyLevels, 0, 1, &MainMenuManager::MeduimRallyLevelButtons,
         &MainMenuManager::MediumRallyLockBuutons},
        {keys::UnlockedHardModeLevels, 24, 25, &MainMenuManager::HardLevelButtons,
         &MainMenuManager::HardLockButtons},
        {keys::UnlockedHardRallyLevels, 3, 4, &MainMenuManager::HardRallyLevelButtons,
         &MainMenuManager::HardRallyLockBuutons},
    };
    for (const Case& c : cases)
        store().setInt(c.key, c.stored);
    loadMenu();
    MainMenuManager& m = menu();
    m.CheckUnlockLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<Ref<GameObject>>& buttons = m.*c.buttons;
        const std::vector<Ref<GameObject>>& locks = m.*c.locks;
        for (std::size_t slot = 1; slot < buttons.size(); ++slot) {
            const bool open = static_cast<int>(slot) < c.firstClosed;
            EXPECT_EQ(shown(buttons[slot]), open) << slot;
            EXPECT_EQ(shown(locks[slot]), !open) << slot;
        }
    }
    // Slot 0 is never touched: open in the easy lists from the start, empty in the others.
    EXPECT_TRUE(shown(m.LevelButtons[0]));
    EXPECT_TRUE(shown(m.RallyLevelButtons[0]));
    EXPECT_FALSE(m.MediumLevelButtons[0]);
}

TEST_F(MenuTest, TheShortTableStoresLevelThreesRaceAndNothingForLevelTen) {
    // SETLevelValues needs just a store, so no menu is loaded. Its level 3 gives track 2, while
    // LoadLevel takes track 1 for the same number from the full table.
    MainMenuManager::SETLevelValues(store(), 3);
    EXPECT_EQ(store().getInt(keys::TrackNumber), 2);
    EXPECT_EQ(store().getInt(keys::Reverse), 0);
    EXPECT_EQ(store().getInt(keys::TotalOpponents), 3);
    EXPECT_EQ(store().getInt(keys::MaxSpeed), 120);
    EXPECT_EQ(store().getInt(keys::MaxTourque), 6000);
    EXPECT_EQ(store().getInt(keys::AiMaxSpeed), 30);
    const auto before = store().all();
    MainMenuManager::SETLevelValues(store(), 10);
    EXPECT_EQ(store().all(), before);
}

TEST_F(MenuTest, ALevelStartStoresItsRaceFromTheFullTableAndItsNumber) {
    loadMenu();
    menu().LoadLevel(3);
    EXPECT_EQ(store().getInt(keys::CurrentLevel), 3);
    EXPECT_EQ(store().getInt(keys::TrackNumber), 1);  // the full table's level 3
    EXPECT_EQ(store().getInt(keys::TotalOpponents), 3);
    EXPECT_EQ(store().getInt(keys::MaxTourque), 6000);
    EXPECT_TRUE(shown(menu().LoadingImage));

    // A load in progress ignores further level presses, so the menu is built anew before the next
    // level.
    loadMenu();
    store().setInt(keys::AiMaxSpeed, 99);
    menu().LoadLevel(10);
    EXPECT_EQ(store().getInt(keys::CurrentLevel), 10);
    EXPECT_EQ(store().getInt(keys::TrackNumber), 3);
    EXPECT_EQ(store().getInt(keys::Reverse), 1);
    EXPECT_EQ(store().getInt(keys::TotalOpponents), 5);
    EXPECT_EQ(store().getInt(keys::MaxSpeed), 140);
    EXPECT_EQ(store().getInt(keys::MaxTourque), 7000);
    EXPECT_EQ(store().getInt(keys::AiMaxSpeed), 30);

    loadMenu();
    menu().LoadLevel(26);  // a rally level leaves the traffic speed as it was
    EXPECT_EQ(store().getInt(keys::TrackNumber), 13);
    EXPECT_EQ(store().getInt(keys::AiMaxSpeed), 30);
}

TEST_F(MenuTest, TheRaceOpensAfterAHundredStepsOfTheLoadingBar) {
    loadMenu();
    // The reference goes empty when the menu is destroyed with its scene, which is how the loop
    // below notices that the race has opened.
    const Ref<MainMenuManager> menuRef(&menu());
    menu().LoadLevel(1);
    menu().LoadLevel(2);  // a second press starts no second load
    EXPECT_EQ(store().getInt(keys::CurrentLevel), 1);
    EXPECT_EQ(text(menu().LoadingText), "1%");
    double seconds = 0;
    // The limit of 20 seconds ends the loop if the race never opens. The expected 6.93 seconds
    // come to about 0.07 for each of the 99 steps left after 1%, and the tolerance of 0.05 is
    // three frames.
    while (menuRef && seconds < 20) {
        frames(1);
        seconds += 1.0 / 60;
    }
    EXPECT_NEAR(seconds, 6.93, 0.05);
    EXPECT_EQ(scene().name(), scenes::MyScene);
}

TEST_F(MenuTest, AQuickRaceRunsWhatThePickersShowAndCountsForNoLevel) {
    loadMenu();
    MainMenuManager& m = menu();
    store().setInt(keys::CurrentLevel, 9);
    for (int k = 0; k < 4; ++k)
        m.TrackNoIncrease();
    m.AiVehicleIncrease();
    m.ReverseButton();
    m.ReverseButton();  // the opposite way
    m.QuickRace();
    EXPECT_EQ(store().getInt(keys::TrackNumber), 5);
    EXPECT_EQ(store().getInt(keys::Reverse), 1);
    EXPECT_EQ(store().getInt(keys::TotalOpponents), 3);
    EXPECT_EQ(store().getInt(keys::CurrentLevel), 0);
    // The engines of the first level on track 5.
    EXPECT_EQ(store().getInt(keys::MaxSpeed), 120);
    EXPECT_EQ(store().getInt(keys::MaxTourque), 4500);
    EXPECT_TRUE(menu().loading());
}

TEST_F(MenuTest, PanelsLinksAndTheQuitDialog) {
    loadMenu();
    MainMenuManager& m = menu();
    GameObject* panel = m.quitConfirmWindow.get();
    m.ActivatePanel(panel);
    EXPECT_TRUE(panel->activeSelf());
    m.CancelQuit();
    EXPECT_FALSE(panel->activeSelf());
    m.OptionBtn(panel);
    m.DeActivatePanel(panel);
    EXPECT_FALSE(panel->activeSelf());
    m.ActivatePanel(nullptr);  // a button with no panel set does nothing
    m.ShareBtn();
    m.MoreBtn();
    const std::vector<LinkRequest>& links = platform().device.linkRequests();
    // An ASSERT, because the next line reads index 1. ShareBtn made the first request and MoreBtn
    // the second.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].url, platform().device.links().makerStorePage);
    // The engine just records the request to quit, so the test can go on and load another scene
    // afterwards.
    m.Button_QuitConfirm();
    EXPECT_TRUE(engine.quitRequested());
    m.LoadScene(scenes::MainMenuScene);
    frames(1);
    EXPECT_EQ(scene().name(), scenes::MainMenuScene);
}

}  // namespace
}  // namespace tv::testing
