/*
 * Runs the start-up, frame and button side of the menu. Start hides the locks of cleared levels,
 * opens the gates to further modes and leaves a banner-hiding routine running. A mode button only
 * writes the persistent mode flags; a level button then puts the level number in shared statics
 * and loads its scene, so mode and number reach the level by separate routes. Progress and coins
 * live in the preference store, and the lock and balance displays are redrawn from it when asked,
 * not when it changes.
 */
#include "frontend/MenuManagerScippt.hpp"

#include <algorithm>
#include <array>

#include "frontend/ui_switches.hpp"
#include "platform/surface/platform.hpp"
#include "state/game_mode.hpp"
#include "state/game_statics.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"

namespace tv {

using frontend::setShown;

// The quoted names are plain strings that the compiler does not check against the members, so
// renaming a member leaves its string as it was.
void MenuManagerScippt::describe(TypeBuilder<MenuManagerScippt>& t) {
    t.field("SelectBtnSound", &MenuManagerScippt::SelectBtnSound)
        .field("MainMenuSound", &MenuManagerScippt::MainMenuSound)
        .field("BackBtnSoundd", &MenuManagerScippt::BackBtnSoundd)
        .field("SpawnObject", &MenuManagerScippt::SpawnObject)
        .field("spawnpostion", &MenuManagerScippt::spawnpostion)
        .field("PlayerVehicles", &MenuManagerScippt::PlayerVehicles)
        .field("currentVehicle", &MenuManagerScippt::currentVehicle)
        .field("MainCamera", &MenuManagerScippt::MainCamera)
        .field("GarageCamera", &MenuManagerScippt::GarageCamera)
        .field("SteerControlButton", &MenuManagerScippt::SteerControlButton)
        .field("ButtonControlButton", &MenuManagerScippt::ButtonControlButton)
        .field("TiltControlButton", &MenuManagerScippt::TiltControlButton)
        .field("SoundOnButton", &MenuManagerScippt::SoundOnButton)
        .field("SoundOffButton", &MenuManagerScippt::SoundOffButton)
        .field("VibrationOnButton", &MenuManagerScippt::VibrationOnButton)
        .field("VibrationOffButton", &MenuManagerScippt::VibrationOffButton)
        .field("OneWayLevelButtons", &MenuManagerScippt::OneWayLevelButtons)
        .field("OneWayLockButtons", &MenuManagerScippt::OneWayLockButtons)
        .field("TwoWayLevelButtons", &MenuManagerScippt::TwoWayLevelButtons)
        .field("TwoWayLockButtons", &MenuManagerScippt::TwoWayLockButtons)
        .field("RaceLevelButtons", &MenuManagerScippt::RaceLevelButtons)
        .field("RaceLockButtons", &MenuManagerScippt::RaceLockButtons)
        .field("TimeLevelButtons", &MenuManagerScippt::TimeLevelButtons)
        .field("TimeLockButtons", &MenuManagerScippt::TimeLockButtons)
        .field("Sound", &MenuManagerScippt::Sound)
        .field("Vibration", &MenuManagerScippt::Vibration)
        .field("quitConfirmWindow", &MenuManagerScippt::quitConfirmWindow)
        .field("TotalScore", &MenuManagerScippt::TotalScore)
        .field("PlayLockBtn", &MenuManagerScippt::PlayLockBtn)
        .field("BuyCarBtn", &MenuManagerScippt::BuyCarBtn)
        .field("CarUnlockingScore", &MenuManagerScippt::CarUnlockingScore)
        .field("CarPrice", &MenuManagerScippt::CarPrice)
        .field("VehiclePurchasingInfoText", &MenuManagerScippt::VehiclePurchasingInfoText)
        .field("InsufficeintScorePanel", &MenuManagerScippt::InsufficeintScorePanel)
        .field("carsMaterial", &MenuManagerScippt::carsMaterial)
        .field("Colors", &MenuManagerScippt::Colors)
        .field("ColorShow", &MenuManagerScippt::ColorShow)
        .field("mainmenupenal", &MenuManagerScippt::mainmenupenal)
        .field("levelslelection", &MenuManagerScippt::levelslelection)
        .field("menuPanel", &MenuManagerScippt::menuPanel)
        .field("OptionPanel", &MenuManagerScippt::OptionPanel)
        .field("modeinfopanel1", &MenuManagerScippt::modeinfopanel1)
        .field("modeinfoText", &MenuManagerScippt::modeinfoText)
        .field("LoadingImag", &MenuManagerScippt::LoadingImag)
        .field("exitpanel", &MenuManagerScippt::exitpanel);
    // These carry the names of the private counters but read them through the public getters.
    t.reading("pressBCB2nd", &MenuManagerScippt::pressBCB)
        .reading("pressSCB2nd", &MenuManagerScippt::pressSCB)
        .reading("pressTCB2nd", &MenuManagerScippt::pressTCB);
    // Some of these also run from inside the class: start calls CheckUnlockLevels, checkcontrols
    // and CheckScore, and Playsound schedules CancelQuit.
    t.op("OneWayMode", &MenuManagerScippt::OneWayMode)
        .op("TwoWayMode", &MenuManagerScippt::TwoWayMode)
        .op("TimeMode", &MenuManagerScippt::TimeMode)
        .op("RaceMode", &MenuManagerScippt::RaceMode)
        .op("LoadScene", &MenuManagerScippt::LoadScene)
        .op("LoadSceneMode2", &MenuManagerScippt::LoadSceneMode2)
        .op("LoadTimeMode3", &MenuManagerScippt::LoadTimeMode3)
        .op("LoadRaceMode4", &MenuManagerScippt::LoadRaceMode4)
        .op("CheckUnlockLevels", &MenuManagerScippt::CheckUnlockLevels)
        .op("CheckScore", &MenuManagerScippt::CheckScore)
        .op("RacePlayClick", &MenuManagerScippt::RacePlayClick)
        .op("EventMessage", &MenuManagerScippt::EventMessage)
        .op("modeInfopanel_Click", &MenuManagerScippt::modeInfopanel_Click)
        .op("ActivatePanel", &MenuManagerScippt::ActivatePanel)
        .op("DeActivatePanel", &MenuManagerScippt::DeActivatePanel)
        .op("Playsound", &MenuManagerScippt::Playsound)
        .op("BackBtnSound", &MenuManagerScippt::BackBtnSound)
        .op("CancelQuit", &MenuManagerScippt::CancelQuit)
        .op("Button_QuitConfirm", &MenuManagerScippt::Button_QuitConfirm)
        .op("ShareBtn", &MenuManagerScippt::ShareBtn)
        .op("FaceBookBtn", &MenuManagerScippt::FaceBookBtn)
        .op("MoreBtn", &MenuManagerScippt::MoreBtn)
        .op("CarSpawn", &MenuManagerScippt::CarSpawn)
        .op("NextCar", &MenuManagerScippt::NextCar)
        .op("PreviousCar", &MenuManagerScippt::PreviousCar)
        .op("SelectCar", &MenuManagerScippt::SelectCar)
        .op("BuyVehicle", &MenuManagerScippt::BuyVehicle)
        .op("ChangeCarColor", &MenuManagerScippt::ChangeCarColor)
        .op("bac", &MenuManagerScippt::bac)
        .op("BackBtn", &MenuManagerScippt::BackBtn)
        .op("Get500Coins", &MenuManagerScippt::Get500Coins)
        .op("OffCarMsg", &MenuManagerScippt::OffCarMsg)
        .op("CheckVehicle", &MenuManagerScippt::CheckVehicle)
        .op("checkcontrols", &MenuManagerScippt::checkcontrols)
        .op("ButtonControlsBtn", &MenuManagerScippt::ButtonControlsBtn)
        .op("SteerControlsBtn", &MenuManagerScippt::SteerControlsBtn)
        .op("TiltControlsBtn", &MenuManagerScippt::TiltControlsBtn)
        .op("SoundButton", &MenuManagerScippt::SoundButton)
        .op("VibrationButton", &MenuManagerScippt::VibrationButton)
        .op("BackFunction", &MenuManagerScippt::BackFunction);
}

// ---- start-up and frames ------------------------------------------------------------------

void MenuManagerScippt::start() {
    Platform& p = platform();
    // Kept before HideBanner is started below, because that routine works through this pointer.
    ads_ = &p.ads;
    // A result left over from a level (or from before the app closed) must not pay out here.
    p.store.setInt(keys::RewardWacthed, 0);
    // Both click sources are optional. Their volume is set once here, and the later play calls
    // rely on it.
    if (SelectBtnSound)
        SelectBtnSound->volume = kClickVolume;
    if (BackBtnSoundd)
        BackBtnSoundd->volume = kClickVolume;
    p.device.stopBusyIndicator();
    CheckUnlockLevels();
    checkcontrols();
    CheckScore();
    // A stored 1 opens the menu on the level selection instead of the main panel. Clearing it
    // makes the request good for one visit only.
    if (p.store.getInt(keys::Nextbtn) == 1) {
        setShown(mainmenupenal.get(), false);
        setShown(levelslelection.get(), true);
        p.store.setInt(keys::Nextbtn, 0);
    }
    // CheckUnlockLevels has dealt with the locks inside each list; this handles entry 0 of the
    // following mode, which stands for its mode button.
    openModeGates();
    // Both cameras are set, so the menu opens on the main view whichever one the scene had active.
    setShown(GarageCamera.get(), false);
    setShown(MainCamera.get(), true);
    startRoutine(HideBanner());
}

void MenuManagerScippt::update() {
    // Back only opens the exit panel; pressing it again shows the same panel and does not close
    // it.
    if (backPressed())
        setShown(exitpanel.get(), true);
    pollRewardedCoins();
}

void MenuManagerScippt::onApplicationPause(bool paused) {
    // Resuming writes 1 outright rather than restoring the scale that held before the pause.
    engine().setTimeScale(paused ? 0.0f : 1.0f);
}

bool MenuManagerScippt::backPressed() const {
    // The device's back key arrives as Escape; a pad's Back and right face buttons mean the same.
    const Input& input = platform().input;
    return input.backKeyDown() || input.gamepadButtonDown(GamepadButton::Back) ||
           input.gamepadButtonDown(GamepadButton::East);
}

// Each gate is tested on its own: clearing the fifth level of a mode opens the next one.
void MenuManagerScippt::openModeGates() {
    const PrefStore& store = platform().store;
    // Each row pairs a cleared mode with the lists of the mode it opens, held by reference so
    // nothing is copied. Race has no row because no mode follows it.
    const struct {
        GameMode cleared;
        std::vector<Ref<GameObject>>& buttons;
        std::vector<Ref<GameObject>>& locks;
    } gates[] = {{GameMode::OneWay, TwoWayLevelButtons, TwoWayLockButtons},
                 {GameMode::TwoWay, TimeLevelButtons, TimeLockButtons},
                 {GameMode::TimeLeft, RaceLevelButtons, RaceLockButtons}};
    for (const auto& gate : gates) {
        const GameModeInfo& info = infoOf(gate.cleared);
        // The threshold is dereferenced unchecked, so each mode in the table must have one. The
        // comparison is strict: if the threshold were 4, a stored 4 would leave the gate shut and
        // a 5 would open it.
        if (store.getInt(info.unlockKey) <= *info.nextModeThreshold)
            continue;
        // Gates are only opened here, never shut, so a low stored number leaves the scene's own
        // state in place. An empty list is skipped, since entry 0 would not exist.
        if (!gate.buttons.empty())
            setShown(gate.buttons[0].get(), true);
        if (!gate.locks.empty())
            setShown(gate.locks[0].get(), false);
    }
}

void MenuManagerScippt::CheckUnlockLevels() {
    const PrefStore& store = platform().store;
    const struct {
        GameMode mode;
        std::vector<Ref<GameObject>>& locks;
    } lists[] = {{GameMode::OneWay, OneWayLockButtons},
                 {GameMode::TwoWay, TwoWayLockButtons},
                 {GameMode::TimeLeft, TimeLockButtons},
                 {GameMode::Race, RaceLockButtons}};
    for (const auto& list : lists) {
        const GameModeInfo& info = infoOf(list.mode);
        // A stored number past the end of the list opens the whole list.
        const int cleared = std::min(store.getInt(info.unlockKey), static_cast<int>(list.locks.size()) - 1);
        // With 8 locks and a stored 20, cleared is 7 and the loop stops at the last entry. An
        // empty list gives at most -1, so nothing is touched; the size is cast to int first
        // because an unsigned 0 - 1 would wrap to a huge number.
        for (int n = info.firstLockIndex; n <= cleared; ++n)
            setShown(list.locks[static_cast<std::size_t>(n)].get(), false);
    }
}

// The text does not follow the store by itself, so this has to run again after the balance
// changes.
void MenuManagerScippt::CheckScore() {
    frontend::write(TotalScore.get(), std::to_string(platform().store.getInt(keys::TotalScore)));
}

// ---- modes and levels ---------------------------------------------------------------------

void MenuManagerScippt::chooseMode(int mode, const char* event) {
    PrefStore& store = platform().store;
    // Every flag is written, not just the chosen one, so at most one mode is left at 1.
    for (const GameModeInfo& info : gameModes())
        store.setInt(info.flagKey, static_cast<int>(info.mode) == mode ? 1 : 0);
    // Written only for the one-way mode; choosing another mode leaves the stored value alone.
    if (mode == static_cast<int>(GameMode::OneWay))
        store.setInt(keys::blinkbtnOff, 1);
    platform().analytics.designEvent(event);
}

// Like the other three mode buttons, this records the choice and reports it; no scene loads until
// a level button calls startLevel.
void MenuManagerScippt::OneWayMode() {
    chooseMode(static_cast<int>(GameMode::OneWay), "onewaymodebtn_click");
}

void MenuManagerScippt::TwoWayMode() {
    chooseMode(static_cast<int>(GameMode::TwoWay), "twowaymodebtn_click");
}

void MenuManagerScippt::TimeMode() {
    chooseMode(static_cast<int>(GameMode::TimeLeft), "timemodebtn_click");
}

void MenuManagerScippt::RaceMode() {
    chooseMode(static_cast<int>(GameMode::Race), "racemodebtn_click");
}

// The mode flags are left as the last mode button wrote them: they persist, so the level scene
// finds them whether the mode was chosen in this visit or an earlier one.
void MenuManagerScippt::startLevel(const char* sceneName, int levelNumber) {
    // The level number is stored ahead of the load request, so it is in place whenever the new
    // scene starts. The loading image is shown after that request, which relies on the menu's
    // objects outliving the loadScene call.
    startRoutine(Load());
    statics<GameStatics>().LevelNus = levelNumber;
    engine().loadScene(sceneName);
    setShown(LoadingImag.get(), true);
}

// The scene name is fixed per mode, so every one-way level loads the same scene and differs only
// in the number passed through the statics. The three loaders below work the same way.
void MenuManagerScippt::LoadScene(int i) {
    startLevel(scenes::Level1, i);
}

void MenuManagerScippt::LoadSceneMode2(int i) {
    startLevel(scenes::TwoWayLevel1, i);
}

void MenuManagerScippt::LoadTimeMode3(int i) {
    startLevel(scenes::TimeLevel1, i);
}

void MenuManagerScippt::LoadRaceMode4(int i) {
    startLevel(scenes::RaceLevel1, i);
}

// The indicator starts ahead of the only suspension point, so once the routine runs it does not
// wait another frame. The style is set before the start so that it applies from the beginning.
Routine MenuManagerScippt::Load() {
    Device& device = platform().device;
    device.setBusyIndicatorStyle(BusyIndicatorStyle::SmallInverted);
    device.startBusyIndicator();
    // The level scene stops the indicator when it starts.
    co_await nextFrame();
}

Routine MenuManagerScippt::HideBanner() {
    // One routine that waits and asks again, rather than a new routine every time: the same
    // requests, without a new coroutine frame every three seconds.
    for (;;) {
        // Tested on each pass; without a service the routine just keeps waiting.
        if (ads_)
            ads_->hideBanner();
        // The first request goes out at once and later ones about 3, 6 and 9 seconds on. This wait
        // is the loop's only suspension point, and without it the loop would never hand control
        // back.
        co_await wait(kBannerHideSeconds);
    }
}

// ---- panels, sounds, quit and analytics --------------------------------------------------

void MenuManagerScippt::RacePlayClick() {
    platform().analytics.designEvent("playbtn_click");
}

void MenuManagerScippt::EventMessage(const std::string& message) {
    platform().analytics.designEvent(message);
}

// One panel is shared: the text passed in replaces whatever the previous click wrote.
void MenuManagerScippt::modeInfopanel_Click(const std::string& InfoText) {
    setShown(modeinfopanel1.get(), true);
    frontend::write(modeinfoText.get(), InfoText);
}

// The caller supplies the panel, so a button can open one without a method of its own.
void MenuManagerScippt::ActivatePanel(GameObject* Panel) {
    setShown(Panel, true);
}

void MenuManagerScippt::DeActivatePanel(GameObject* Panel) {
    setShown(Panel, false);
}

// Clicks at 0 and 10 seconds close the quit window at 15 and 25, so a window opened at 14 seconds
// is closed a second later. The close is scheduled even when there is no click sound to play.
void MenuManagerScippt::Playsound() {
    if (SelectBtnSound)
        SelectBtnSound->play();
    // Every forward click schedules its own close; they add up and are never taken back.
    invoke(&MenuManagerScippt::CancelQuit, kQuitWindowSeconds);
}

// Unlike Playsound, this schedules nothing, so a back click does not affect the quit window.
void MenuManagerScippt::BackBtnSound() {
    if (BackBtnSoundd)
        BackBtnSoundd->play();
}

// Reached from a button and from Playsound's timers, so it often runs when the window is already
// hidden.
void MenuManagerScippt::CancelQuit() {
    setShown(quitConfirmWindow.get(), false);
}

// Asks the device to quit without a further question, so it belongs on the button that confirms.
void MenuManagerScippt::Button_QuitConfirm() {
    platform().device.quit();
}

}  // namespace tv
