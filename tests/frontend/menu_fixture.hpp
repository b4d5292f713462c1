#pragma once
// A small menu scene for the front end's tests: every object the menu manager works on, bare
// (no layout, no look), with the game's scene list stubbed so that scene loads by name and index
// land where the game's would.
#include <string>
#include <vector>

#include "frontend/MenuManagerScippt.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "state/game_statics.hpp"
#include "state/scene_names.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {

/// Level numbers the fixture's level lists hold, per mode: first and last.
struct ModeRange {
    int first, last;
};
inline constexpr ModeRange kOneWayLevels{1, 15};
inline constexpr ModeRange kTwoWayLevels{3, 12};
inline constexpr ModeRange kTimeLevels{5, 19};
inline constexpr ModeRange kRaceLevels{4, 15};

/// The tint of the fixture's control buttons until something tints them.
inline constexpr Color kUntinted{0.5f, 0.5f, 0.5f, 1};

/// Prices of the fixture's five cars; 0 to 2 are free.
inline const std::vector<int> kFixturePrices{0, 0, 0, 1000, 2500};

class MenuTest : public GameTest {
  protected:
    MenuTest() {
        // The game's order of scenes, each one empty but for its name.
        for (const char* name : {scenes::Splash, scenes::MainMenuScene, scenes::Level1, scenes::TwoWayLevel1,
                                 scenes::RaceLevel1, scenes::TimeLevel1, scenes::MenuLive})
            engine.buildList().add(name, [](Scene& s) { s.createObject("Stub"); });
        engine.buildList().replace(scenes::MainMenuScene, [this](Scene& s) { buildMenu(s); });
    }

    /// Writes `prefs`, loads the menu scene and runs its first frame (its start-up).
    MenuManagerScippt& openMenu(std::initializer_list<std::pair<const char*, int>> prefs = {}) {
        for (const auto& [key, value] : prefs)
            platform().store.setInt(key, value);
        engine.loadSceneNow(scenes::MainMenuScene);
        engine.runFrame(1.0f / 60);
        return *menu;
    }

    GameObject& object(Scene& s, const std::string& name, bool active = true, GameObject* parent = nullptr) {
        GameObject& o = s.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    GameObject& imageObject(Scene& s, const std::string& name, const Color& tint) {
        GameObject& o = object(s, name);
        o.addComponent<Image>().setColor(tint);
        return o;
    }
    AudioSource& sound(Scene& s, const std::string& name, const char* clip) {
        auto& source = object(s, name).addComponent<AudioSource>();
        source.clip = clip;
        source.playOnAwake = false;
        return source;
    }
    Text& text(Scene& s, const std::string& name, const std::string& shown = "") {
        Text& t = object(s, name).addComponent<Text>();
        t.setText(shown);
        return t;
    }

    /// Locks 0..last: entry 0 covers the mode button (none for one-way, whose entry the menu never
    /// touches), entries below the first level number are empty, the rest cover level buttons.
    void lockList(Scene& s, const char* mode, ModeRange range, std::vector<Ref<GameObject>>& locks,
                  std::vector<Ref<GameObject>>& buttons, bool modeButton) {
        locks.assign(static_cast<std::size_t>(range.last) + 1, nullptr);
        buttons.assign(1, nullptr);
        if (modeButton) {
            buttons[0] = &object(s, std::string(mode) + "ModeButton", false);
            locks[0] = &object(s, std::string(mode) + "ModeLock");
        }
        for (int n = range.first; n <= range.last; ++n)
            locks[static_cast<std::size_t>(n)] = &object(s, std::string(mode) + "Lock" + std::to_string(n));
    }

    /// Indices of the locks of `locks` that are hidden, entry 0 excluded.
    static std::vector<int> hiddenLocks(const std::vector<Ref<GameObject>>& locks) {
        std::vector<int> hidden;
        for (std::size_t n = 1; n < locks.size(); ++n)
            if (locks[n] && !locks[n]->activeSelf())
                hidden.push_back(static_cast<int>(n));
        return hidden;
    }

    void buildMenu(Scene& s) {
        GameObject& holder = object(s, "Menu");
        MenuManagerScippt& m = holder.addComponent<MenuManagerScippt>();
        menu = &m;
        m.SelectBtnSound = &sound(s, "SelectSound", "click");
        m.MainMenuSound = &object(s, "MenuMusic");
        m.MainMenuSound->addComponent<AudioSource>().clip = "music1";
        m.BackBtnSoundd = &sound(s, "BackSound", "back");
        m.spawnpostion = &object(s, "Stand");
        m.spawnpostion->transform().setPosition({2, 0.5f, 10});
        m.spawnpostion->transform().setEulerAngles({0, 150, 0});
        for (std::size_t i = 0; i < kFixturePrices.size(); ++i) {
            const std::string name = "Car" + std::to_string(i);
            m.PlayerVehicles.push_back(Prefab{name, [](GameObject& root) { root.setTag("ShowroomCar"); }});
            m.carsMaterial.push_back(std::make_shared<Material>("Body" + std::to_string(i)));
        }
        m.CarUnlockingScore = kFixturePrices;
        m.Colors = {Color{1, 0, 0, 1}, Color{0, 0.5f, 1, 1}, Color{1, 1, 1, 1}};
        m.MainCamera = &object(s, "MainCamera");
        m.GarageCamera = &object(s, "GarageCamera");
        // Grey until the menu tints them, so that "left as it was" can be seen.
        m.SteerControlButton = &imageObject(s, "SteerControl", kUntinted);
        m.ButtonControlButton = &imageObject(s, "ButtonControl", kUntinted);
        m.TiltControlButton = &imageObject(s, "TiltControl", kUntinted);
        m.SoundOnButton = &object(s, "SoundOn");
        m.SoundOffButton = &object(s, "SoundOff");
        m.VibrationOnButton = &object(s, "VibrationOn");
        m.VibrationOffButton = &object(s, "VibrationOff");
        lockList(s, "OneWay", kOneWayLevels, m.OneWayLockButtons, m.OneWayLevelButtons, false);
        lockList(s, "TwoWay", kTwoWayLevels, m.TwoWayLockButtons, m.TwoWayLevelButtons, true);
        lockList(s, "Time", kTimeLevels, m.TimeLockButtons, m.TimeLevelButtons, true);
        lockList(s, "Race", kRaceLevels, m.RaceLockButtons, m.RaceLevelButtons, true);
        m.quitConfirmWindow = &object(s, "QuitWindow", false);
        m.TotalScore = &text(s, "Coins", "-");
        m.PlayLockBtn = &object(s, "PlayLock", false);
        m.BuyCarBtn = &object(s, "BuyButton", false);
        m.CarPrice = &text(s, "Price", "-");
        m.InsufficeintScorePanel = &object(s, "BuyMessage", false);
        m.VehiclePurchasingInfoText = &text(s, "BuyMessageText");
        m.ColorShow = &object(s, "Paints");
        m.mainmenupenal = &object(s, "MainPanel");
        m.levelslelection = &object(s, "LevelSelection", false);
        m.menuPanel = m.mainmenupenal;
        m.OptionPanel = &object(s, "Settings", false);
        m.modeinfopanel1 = &object(s, "ModeInfo", false);
        m.modeinfoText = &text(s, "ModeInfoText");
        m.LoadingImag = &object(s, "Loading", false);
        m.exitpanel = &object(s, "ExitPanel", false);
    }

    /// The car models on the stand now.
    std::vector<GameObject*> modelsOnStand() { return scene().findAllWithTag("ShowroomCar"); }

    MenuManagerScippt* menu = nullptr;
};

}  // namespace tv::testing
