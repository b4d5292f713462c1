/*
 * Opens the main menu on a prepared store and checks what it shows, stores and sends. Progress is
 * kept as one number per mode, the highest level cleared, and both the hidden locks and the
 * opening of the next mode follow from it. The tests press buttons by calling the menu's methods,
 * move time with step, and read the results from the recorded events, advert calls and link
 * requests. The store survives from one opening of the menu to the next within a test, so the
 * loops reset the values that an earlier case may have left.
 */
#include "frontend/GAMES_LINKS.hpp"
#include "menu_fixture.hpp"
#include "state/game_mode.hpp"

namespace tv::testing {
namespace {

// Both ends are included, so numbers(3, 7) gives five values; a start above the end gives an empty
// list.
std::vector<int> numbers(int from, int to) {
    std::vector<int> list;
    for (int n = from; n <= to; ++n)
        list.push_back(n);
    return list;
}

// Keeps the order in which events were sent, which lets callers look at the last one or two.
std::vector<std::string> designEvents(Platform& p) {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : p.analytics.events())
        if (e.type == AnalyticsEventType::Design)
            names.push_back(e.name);
    return names;
}

int adCalls(Platform& p, AdCallKind kind) {
    int count = 0;
    // Each comparison adds 0 or 1 to the count.
    for (const AdCall& call : p.ads.calls())
        count += call.kind == kind;
    return count;
}

TEST_F(MenuTest, AFreshStoreOpensOnTheMainPanelWithOnlyOneWayOpen) {
    platform().device.startBusyIndicator();  // as the splash screen leaves it
    // A reward result of 1 is put in before opening, to show that a leftover from an earlier
    // session is dropped and not paid.
    MenuManagerScippt& m = openMenu({{keys::RewardWacthed, 1}});
    EXPECT_TRUE(m.mainmenupenal->activeSelf());
    EXPECT_FALSE(m.levelslelection->activeSelf());
    for (auto* locks : {&m.OneWayLockButtons, &m.TwoWayLockButtons, &m.TimeLockButtons, &m.RaceLockButtons})
        EXPECT_THAT(hiddenLocks(*locks), ::testing::IsEmpty());
    // The first entry of each list is the gate of its mode; the tests below use it in the same
    // way.
    for (auto* buttons : {&m.TwoWayLevelButtons, &m.TimeLevelButtons, &m.RaceLevelButtons})
        EXPECT_FALSE((*buttons)[0]->activeSelf()) << "a closed mode's button stays hidden";
    for (auto* locks : {&m.TwoWayLockButtons, &m.TimeLockButtons, &m.RaceLockButtons})
        EXPECT_TRUE((*locks)[0]->activeSelf());

    EXPECT_EQ(platform().store.getInt(keys::RewardWacthed), 0) << "a stale reward result is cleared";
    EXPECT_EQ(platform().store.getInt(keys::TotalScore), 0) << "and pays nothing";
    EXPECT_EQ(m.TotalScore->text(), "0");
    EXPECT_FLOAT_EQ(m.SelectBtnSound->volume, 0.2f);
    EXPECT_FLOAT_EQ(m.BackBtnSoundd->volume, 0.2f);
    EXPECT_FALSE(platform().device.busyIndicatorSpinning());
    EXPECT_TRUE(m.MainCamera->activeSelf());
    EXPECT_FALSE(m.GarageCamera->activeSelf());
}

TEST_F(MenuTest, EachModeOpensOnceTheFifthLevelOfThePreviousModeIsCleared) {
    struct Case {
        const char* key;
        int stored;
        int openedGate;  // -1: none; else 0 two-way, 1 time-left, 2 race
    };
    // The fifth level depends on where a mode starts: one-way starts at 1 and needs 5, two-way at
    // 3 and needs 7, time-left at 5 and needs 9. Each pair stores one below and then the exact
    // number. Race has no mode after it, so even 99 opens nothing.
    const Case cases[] = {
        {keys::UnlockedOneWayModeLevels, 4, -1},   {keys::UnlockedOneWayModeLevels, 5, 0},
        {keys::UnlockedTwoWayModeLevels, 6, -1},   {keys::UnlockedTwoWayModeLevels, 7, 1},
        {keys::UnlockedTimeLeftModeLevels, 8, -1}, {keys::UnlockedTimeLeftModeLevels, 9, 2},
        {keys::UnlockedRaceModeLevels, 99, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.stored);
        // Clears the progress of the case before, or a gate opened earlier would still be open.
        for (const GameModeInfo& info : gameModes())
            platform().store.setInt(info.unlockKey, 0);
        MenuManagerScippt& m = openMenu({{c.key, c.stored}});
        const std::vector<Ref<GameObject>>* buttons[] = {&m.TwoWayLevelButtons, &m.TimeLevelButtons,
                                                         &m.RaceLevelButtons};
        const std::vector<Ref<GameObject>>* locks[] = {&m.TwoWayLockButtons, &m.TimeLockButtons,
                                                       &m.RaceLockButtons};
        // Each gate is checked in every case, so opening a wrong one is caught as well. With -1 no
        // gate matches and all three must stay shut.
        for (int gate = 0; gate < 3; ++gate) {
            EXPECT_EQ((*buttons[gate])[0]->activeSelf(), gate == c.openedGate) << "gate " << gate;
            EXPECT_EQ((*locks[gate])[0]->activeSelf(), gate != c.openedGate) << "gate " << gate;
        }
    }
}

TEST_F(MenuTest, LocksHideFromEachModesFirstLevelNumberUpToItsHighestCleared) {
    struct Case {
        const char* key;
        int stored;
        std::vector<int> hidden;
        // A pointer to member names the list to look at, because the menu object does not exist
        // yet when the table is written.
        std::vector<Ref<GameObject>> MenuManagerScippt::*locks;
    };
    // Lock numbers are level numbers, not list positions. Two-way starts at 3, so a stored 7 hides
    // locks 3 to 7, while a stored 2 lies below the first level and hides none. Negative values
    // hide none either.
    const Case cases[] = {
        {keys::UnlockedOneWayModeLevels, 5, numbers(1, 5), &MenuManagerScippt::OneWayLockButtons},
        {keys::UnlockedTwoWayModeLevels, 2, {}, &MenuManagerScippt::TwoWayLockButtons},
        {keys::UnlockedTwoWayModeLevels, 7, numbers(3, 7), &MenuManagerScippt::TwoWayLockButtons},
        {keys::UnlockedTimeLeftModeLevels, 9, numbers(5, 9), &MenuManagerScippt::TimeLockButtons},
        {keys::UnlockedRaceModeLevels, 4, {4}, &MenuManagerScippt::RaceLockButtons},
        {keys::UnlockedRaceModeLevels, 3, {}, &MenuManagerScippt::RaceLockButtons},
        // A number beyond the list (a longer list in an older version) opens the whole list.
        {keys::UnlockedOneWayModeLevels, 40, numbers(1, kOneWayLevels.last),
         &MenuManagerScippt::OneWayLockButtons},
        {keys::UnlockedOneWayModeLevels, -3, {}, &MenuManagerScippt::OneWayLockButtons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.stored);
        for (const GameModeInfo& info : gameModes())
            platform().store.setInt(info.unlockKey, 0);
        MenuManagerScippt& m = openMenu({{c.key, c.stored}});
        EXPECT_EQ(hiddenLocks(m.*c.locks), c.hidden);
    }
}

TEST_F(MenuTest, AfterANextButtonTheMenuOpensOnTheLevelListOnce) {
    // A pointer and not a reference, because the second opening hands back another menu and m has
    // to be moved to it.
    MenuManagerScippt* m = &openMenu({{keys::Nextbtn, 1}});
    EXPECT_FALSE(m->mainmenupenal->activeSelf());
    EXPECT_TRUE(m->levelslelection->activeSelf());
    // The mark is used up on opening, which is why the second opening below shows the main panel
    // again.
    EXPECT_EQ(platform().store.getInt(keys::Nextbtn), 0);
    m = &openMenu();
    EXPECT_TRUE(m->mainmenupenal->activeSelf());
    EXPECT_FALSE(m->levelslelection->activeSelf());
}

TEST_F(MenuTest, AModeButtonLeavesExactlyItsOwnFlagSetAndSendsItsEvent) {
    // Two flags are set beforehand, so a button that just adds its own flag without clearing the
    // others fails.
    MenuManagerScippt& m = openMenu({{keys::TimeLeftLevels, 1}, {keys::RaceModeLevels, 1}});
    struct Case {
        void (MenuManagerScippt::*press)();
        GameMode mode;
        const char* event;
    };
    // One-way stands last on purpose: the hint value it sets to 1 could otherwise still be read in
    // the cases for the other modes.
    const Case cases[] = {{&MenuManagerScippt::TwoWayMode, GameMode::TwoWay, "twowaymodebtn_click"},
                          {&MenuManagerScippt::RaceMode, GameMode::Race, "racemodebtn_click"},
                          {&MenuManagerScippt::TimeMode, GameMode::TimeLeft, "timemodebtn_click"},
                          {&MenuManagerScippt::OneWayMode, GameMode::OneWay, "onewaymodebtn_click"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        (m.*c.press)();
        // Comparing the whole list proves both that the mode's own flag is set and that no other
        // one is.
        EXPECT_EQ(modesWithFlagSet(platform().store), std::vector<GameMode>{c.mode});
        EXPECT_EQ(designEvents(platform()).back(), c.event);
        EXPECT_EQ(platform().store.getInt(keys::blinkbtnOff), c.mode == GameMode::OneWay ? 1 : 0)
            << "only the one-way button turns the hints off";
    }
}

TEST_F(MenuTest, ALevelButtonHandsItsNumberToTheModesSceneAndShowsTheLoadingPicture) {
    struct Case {
        void (MenuManagerScippt::*start)(int);
        int level;
        const char* scene;
    };
    // The levels differ from case to case, so a number left over from the previous case cannot
    // pass for the right one.
    const Case cases[] = {{&MenuManagerScippt::LoadScene, 3, scenes::Level1},
                          {&MenuManagerScippt::LoadSceneMode2, 5, scenes::TwoWayLevel1},
                          {&MenuManagerScippt::LoadTimeMode3, 6, scenes::TimeLevel1},
                          {&MenuManagerScippt::LoadRaceMode4, 4, scenes::RaceLevel1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A two-way flag is set in advance so that the last check can show it unchanged after the
        // scene loads.
        MenuManagerScippt& m = openMenu({{keys::TwoWayLevels, 1}});
        (m.*c.start)(c.level);
        EXPECT_EQ(engine.statics<GameStatics>().LevelNus, c.level);
        EXPECT_TRUE(m.LoadingImag->activeSelf());
        EXPECT_TRUE(platform().device.busyIndicatorSpinning());
        EXPECT_EQ(platform().device.busyIndicatorStyle(), BusyIndicatorStyle::SmallInverted);
        EXPECT_EQ(scene().name(), scenes::MainMenuScene) << "the menu stays until the frame ends";
        // The scene changes during this frame. The menu belonged to the old scene, so m is not
        // used after this point.
        engine.runFrame(1.0f / 60);
        EXPECT_EQ(scene().name(), c.scene);
        EXPECT_EQ(platform().store.getInt(keys::TwoWayLevels), 1) << "the mode flags are not touched";
    }
}

TEST_F(MenuTest, TheBackKeyOpensTheExitPanelAndASecondPressLeavesItOpen) {
    MenuManagerScippt& m = openMenu();
    platform().input.pressKey(Key::Escape);
    step(0.1f);
    EXPECT_TRUE(m.exitpanel->activeSelf());
    platform().input.pressKey(Key::Escape);
    step(0.1f);
    EXPECT_TRUE(m.exitpanel->activeSelf());

    // Closed by hand first; otherwise the pad check would pass on the panel that the key had
    // opened.
    m.exitpanel->setActive(false);
    GamepadState pad;
    pad.connected = true;
    pad.setHeld(GamepadButton::Back, true);
    platform().input.setGamepad(pad);
    step(0.05f);
    EXPECT_TRUE(m.exitpanel->activeSelf()) << "a pad's Back button is the back key too";
}

TEST_F(MenuTest, TheQuitWindowClosesFifteenSecondsAfterAForwardClickEvenIfOpenedSince) {
    MenuManagerScippt& m = openMenu();
    m.Playsound();
    EXPECT_TRUE(m.SelectBtnSound->isPlaying());
    // The clock starts at the click, not when the window opens: 5 + 9.8 is 14.8 s and the window
    // is still up, and 0.3 s more passes the 15 s mark.
    step(5);
    m.ActivatePanel(m.quitConfirmWindow.get());
    step(9.8f);
    EXPECT_TRUE(m.quitConfirmWindow->activeSelf());
    step(0.3f);
    EXPECT_FALSE(m.quitConfirmWindow->activeSelf());

    // Clicks add up: each one closes the window fifteen seconds after itself.
    m.Playsound();
    step(2);
    m.Playsound();
    m.ActivatePanel(m.quitConfirmWindow.get());
    step(13.2f);
    EXPECT_FALSE(m.quitConfirmWindow->activeSelf()) << "closed by the first click";
    m.ActivatePanel(m.quitConfirmWindow.get());
    step(1.9f);
    EXPECT_FALSE(m.quitConfirmWindow->activeSelf()) << "and again by the second";

    // Closing the window by timer must not count as quitting; the confirm button does that.
    EXPECT_FALSE(engine.quitRequested());
    m.Button_QuitConfirm();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuTest, TheBannerIsAskedAwayEveryThreeSecondsWhileTheMenuIsOn) {
    MenuManagerScippt& m = openMenu();
    // Calls are expected at 0, 3, 6 and 9 s. The steps stop at 2.9, 3.1 and 9.1 s, which gives 1,
    // 2 and 4 calls.
    EXPECT_EQ(adCalls(platform(), AdCallKind::HideBanner), 1) << "at once";
    step(2.9f);
    EXPECT_EQ(adCalls(platform(), AdCallKind::HideBanner), 1);
    step(0.2f);
    EXPECT_EQ(adCalls(platform(), AdCallKind::HideBanner), 2);
    step(6);
    EXPECT_EQ(adCalls(platform(), AdCallKind::HideBanner), 4);
    // Six more seconds would have brought two further calls if the repeat went on.
    m.setEnabled(false);
    step(6);
    EXPECT_EQ(adCalls(platform(), AdCallKind::HideBanner), 4) << "switched off, it stops";
}

TEST_F(MenuTest, PausingTheAppFreezesTheGameAndResumingThawsIt) {
    openMenu();
    // A time scale of 0 stops game time, so resuming has to set it back to 1 or the game would
    // stay frozen.
    engine.setApplicationPaused(true);
    EXPECT_EQ(engine.timeScale(), 0.0f);
    engine.setApplicationPaused(false);
    EXPECT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(MenuTest, ShareAndLinkButtonsUseTheLinksOfTheSettings) {
    MenuManagerScippt& m = openMenu();
    auto& games = scene().createObject("MoreGames").addComponent<GAMES_LINKS>();
    // Expected values are read from the settings and not written out, so changing a link there
    // does not break the test.
    const LinkSettings& links = platform().device.links();
    m.ShareBtn();
    ASSERT_EQ(platform().device.shares().size(), 1u);
    EXPECT_EQ(platform().device.shares()[0].title, links.shareText);
    EXPECT_EQ(platform().device.shares()[0].link, links.storePageLink);

    // Six buttons are pressed and five links are expected, so at least one press must open none.
    // The order of the list matters too.
    m.FaceBookBtn();
    games.Game1();
    games.Game2();
    games.Game3();
    games.Game4();
    m.MoreBtn();
    std::vector<std::string> opened;
    for (const LinkRequest& request : platform().device.linkRequests())
        opened.push_back(request.url);
    const std::vector<std::string> expected{links.webShareUrl(links.storePageLink), links.otherGameLinks[0],
                                            links.otherGameLinks[1], links.otherGameLinks[2],
                                            links.otherGameLinks[3]};
    EXPECT_EQ(opened, expected);
}

TEST_F(MenuTest, InformationAndEventButtonsShowTheirTextAndSendTheirNames) {
    MenuManagerScippt& m = openMenu();
    m.modeInfopanel_Click("Two-way traffic opens after five one-way levels.");
    EXPECT_TRUE(m.modeinfopanel1->activeSelf());
    EXPECT_EQ(m.modeinfoText->text(), "Two-way traffic opens after five one-way levels.");
    m.RacePlayClick();
    // Spaces in the given text become underscores in the event's name.
    m.EventMessage("settings btn click");
    const std::vector<std::string> events = designEvents(platform());
    // Guards the index below: with fewer than two events, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "playbtn_click");
    EXPECT_EQ(events.back(), "settings_btn_click");
    m.DeActivatePanel(m.modeinfopanel1.get());
    EXPECT_FALSE(m.modeinfopanel1->activeSelf());
    m.DeActivatePanel(nullptr);  // a button set up without its panel does nothing
}

}  // namespace
}  // namespace tv::testing
