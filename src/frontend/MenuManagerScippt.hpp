#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/material.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/color.hpp"
#include "platform/ui/text.hpp"

namespace tv {

class AdsService;

/// The traffic racer's main menu: the mode list and its gates, the four level lists and their
/// locks, the level start, panels, the back key and quit, share and links, the menu's analytics,
/// the banner request, the garage (car choice, buying with coins, paint, the 500-coin video) and
/// the settings panel (control scheme, sound, vibration). Every scene object it works on is handed
/// to it by the menu scene; a missing one is skipped.
class MenuManagerScippt : public Behaviour<MenuManagerScippt> {
  public:
    static constexpr const char* kTypeName = "MenuManagerScippt";
    static void describe(TypeBuilder<MenuManagerScippt>& t);

    /// The buy-result messages of the garage.
    static constexpr const char* kInsufficientScore = "Insufficient Score..!!";
    static constexpr const char* kCarPurchased = "Car Purchased..!!";
    /// Coins the menu's rewarded video pays.
    static constexpr int kRewardCoins = 500;
    /// Seconds after a forward click at which the quit window closes by itself.
    static constexpr float kQuitWindowSeconds = 15;
    /// Seconds between two requests to hide the advertising banner.
    static constexpr float kBannerHideSeconds = 3;
    /// Seconds the buy-result message stays up.
    static constexpr float kCarMessageSeconds = 1.5f;
    /// Volume of the two click sounds, 0..1.
    static constexpr float kClickVolume = 0.2f;

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    // ---- mode and level buttons (MenuManagerScippt.cpp) ----
    void OneWayMode();
    void TwoWayMode();
    void TimeMode();
    void RaceMode();
    /// Starts the one-way level with level number `i` ("Level1").
    void LoadScene(int i);
    /// Starts the two-way level `i` ("TwoWayLevel1").
    void LoadSceneMode2(int i);
    /// Starts the time-left level `i` ("TimeLevel1").
    void LoadTimeMode3(int i);
    /// Starts the race level `i` ("RaceLevel1").
    void LoadRaceMode4(int i);
    /// Hides every lock from each mode's first level number up to its highest cleared one.
    void CheckUnlockLevels();
    /// Writes the coin balance into `TotalScore`.
    void CheckScore();

    // ---- panels, sounds, quit, analytics ----
    void RacePlayClick();
    /// Sends the design event named `message`.
    void EventMessage(const std::string& message);
    /// Shows the mode information panel with `InfoText`.
    void modeInfopanel_Click(const std::string& InfoText);
    void ActivatePanel(GameObject* Panel);
    void DeActivatePanel(GameObject* Panel);
    /// The forward click; it also closes the quit window 15 seconds later.
    void Playsound();
    void BackBtnSound();
    void CancelQuit();
    void Button_QuitConfirm();

    // ---- share and links (MenuManagerScippt_links.cpp) ----
    void ShareBtn();
    void FaceBookBtn();
    void MoreBtn();

    // ---- garage (MenuManagerScippt_garage.cpp) ----
    void CarSpawn();
    void NextCar();
    void PreviousCar();
    void SelectCar();
    void BuyVehicle();
    void ChangeCarColor(int selectedcolor);
    void bac();
    void BackBtn();
    void Get500Coins();
    void OffCarMsg();
    /// Shows the state of the shown car: lock, buy button and price, or the paint chooser.
    void CheckVehicle();

    // ---- settings panel (MenuManagerScippt_settings.cpp) ----
    /// Shows the stored control scheme, sound and vibration.
    void checkcontrols();
    void ButtonControlsBtn();
    void SteerControlsBtn();
    void TiltControlsBtn();
    void SoundButton();
    void VibrationButton();
    /// Closes the settings panel.
    void BackFunction();

    /// The routine that starts the busy indicator as a level loads.
    Routine Load();
    /// The routine that asks the advertising service to hide its banner every 3 seconds.
    Routine HideBanner();

    /// Press counters of the three control buttons, 0 or 1.
    int pressBCB() const { return pressBCB2nd; }
    int pressSCB() const { return pressSCB2nd; }
    int pressTCB() const { return pressTCB2nd; }

    // Fields, in the order the menu scene sets them up.
    Ref<AudioSource> SelectBtnSound;     ///< forward click
    Ref<GameObject> MainMenuSound;       ///< the menu music, shown while sound is on
    Ref<AudioSource> BackBtnSoundd;      ///< back click
    Ref<GameObject> SpawnObject;         ///< the car model on the stand, made and removed here
    Ref<GameObject> spawnpostion;        ///< the stand: where and how the car model is placed
    std::vector<Prefab> PlayerVehicles;  ///< the garage's car models; the index is the car number
    int currentVehicle = 0;              ///< the car shown, 0 .. cars - 1
    Ref<GameObject> MainCamera;
    Ref<GameObject> GarageCamera;
    Ref<GameObject> SteerControlButton;
    Ref<GameObject> ButtonControlButton;
    Ref<GameObject> TiltControlButton;
    Ref<GameObject> SoundOnButton;
    Ref<GameObject> SoundOffButton;
    Ref<GameObject> VibrationOnButton;
    Ref<GameObject> VibrationOffButton;
    std::vector<Ref<GameObject>> OneWayLevelButtons;  ///< never changed here
    std::vector<Ref<GameObject>> OneWayLockButtons;   ///< entry N covers the level opened by clearing N
    std::vector<Ref<GameObject>> TwoWayLevelButtons;  ///< entry 0: the two-way mode button
    std::vector<Ref<GameObject>> TwoWayLockButtons;   ///< entry 0: the lock over the mode button
    std::vector<Ref<GameObject>> RaceLevelButtons;
    std::vector<Ref<GameObject>> RaceLockButtons;
    std::vector<Ref<GameObject>> TimeLevelButtons;
    std::vector<Ref<GameObject>> TimeLockButtons;
    bool Sound = false;      ///< sound toggle, true = on
    bool Vibration = false;  ///< vibration toggle, true = on
    Ref<GameObject> quitConfirmWindow;
    Ref<Text> TotalScore;  ///< the coin balance
    Ref<GameObject> PlayLockBtn;
    Ref<GameObject> BuyCarBtn;
    std::vector<int> CarUnlockingScore;  ///< price in coins per car number
    Ref<Text> CarPrice;
    Ref<Text> VehiclePurchasingInfoText;
    Ref<GameObject> InsufficeintScorePanel;
    std::vector<MaterialPtr> carsMaterial;  ///< body material per car number
    std::vector<Color> Colors;              ///< the paints offered
    Ref<GameObject> ColorShow;              ///< the paint chooser
    Ref<GameObject> mainmenupenal;
    Ref<GameObject> levelslelection;
    Ref<GameObject> menuPanel;    ///< shown when the settings close
    Ref<GameObject> OptionPanel;  ///< the settings panel
    Ref<GameObject> modeinfopanel1;
    Ref<Text> modeinfoText;
    Ref<GameObject> LoadingImag;  ///< shown while a level loads
    Ref<GameObject> exitpanel;    ///< opened by the back key

  private:
    void chooseMode(int mode, const char* event);
    void startLevel(const char* sceneName, int levelNumber);
    void openModeGates();
    void pollRewardedCoins();
    void showCar();
    void dropCar();
    void showBuyMessage(const char* message);
    void chooseControls(int mode, int& counter);
    bool backPressed() const;

    AdsService* ads_ = nullptr;  ///< the advertising service found at start-up
    int pressBCB2nd = 0;
    int pressSCB2nd = 0;
    int pressTCB2nd = 0;
};

}  // namespace tv
