#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/surface/platform.hpp"

namespace tv {

class AudioSource;
class Image;
class Slider;
class Text;

/// The controller of the circuit race's menu: a garage of player cars (cars 1 to 5 locked until
/// the levels that open them are won), pickers for the opponents, the track and the direction, a
/// quick race on what the pickers show, the six level lists, sound, vibration and the steering
/// control, and the loading bar behind which the race scene opens.
///
/// Its definition is spread by concern: fields and start-up (MainMenuManager.cpp), the garage,
/// the race pickers and level starts, and the settings and panels (MainMenuManager_*.cpp).
class MainMenuManager : public Behaviour<MainMenuManager> {
  public:
    static constexpr const char* kTypeName = "MainMenuManager";
    static void describe(TypeBuilder<MainMenuManager>& t);

    /// Time scale back to 1, the stored settings shown, the menu view on.
    void start() override;

    // ---- garage (MainMenuManager_garage.cpp) ----
    void NextCar();
    void PreviousCar();
    /// Stores the car on show as the chosen car (a locked car is not taken) and returns to the
    /// menu view.
    void SelectCar();
    void ActivateGarageObjects();
    void DeActivateGarageObjects();
    void ActivateSpawnPosition(GameObject* sp);
    void DeactivateSpawnPosition(GameObject* sp);
    void BackBtn();
    void PlayBtn();

    // ---- race pickers and level starts (MainMenuManager_race.cpp) ----
    void AiVehicleIncrease();
    void AiVehicleDecrease();
    void TrackNoIncrease();
    void TrackNoDecrease();
    /// Stores `TrackNo` as the track (the picker and its label stay as they are).
    void SelectTrack(int TrackNo);
    /// Flips the direction: "Reverse ON" stores the normal direction, "Reverse OFF" the opposite.
    void ReverseButton();
    /// Begins level `level` (1..144): its race parameters, its number, then the race scene
    /// behind the loading bar.
    void LoadLevel(int level);
    /// The short table of levels 1..4 (any other level stores nothing).
    static void SETLevelValues(PrefStore& store, int level);
    /// The full table of levels 1..144 (any other level stores nothing); level starts use it.
    void setLevelValues(int level);
    /// A race on what the pickers show, outside the level lists: it counts for no level.
    void QuickRace();
    /// One step of the loading bar; at 100 the race scene may open.
    void AdvanceLoading();
    /// Opens the level buttons each list has reached.
    void CheckUnlockLevels();
    /// Loads the named scene at once.
    void LoadScene(const std::string& SceneName);

    // ---- settings, panels and links (MainMenuManager_settings.cpp) ----
    void ButtonControlsBtn();
    void SteerControlsBtn();
    void TiltControlsBtn();
    void SoundButton();
    void VibrationButton();
    void ActivatePanel(GameObject* Panel);
    void OptionBtn(GameObject* Panel);
    void DeActivatePanel(GameObject* Panel);
    void ActivateGarage(GameObject* Garage);
    void DeactivateGarage(GameObject* Garage);
    void Playsound();
    void BackBtnSound();
    void ShareBtn();
    void FBBtn();
    void MoreBtn();
    void CancelQuit();
    void Button_QuitConfirm();

    /// True while the race scene loads behind the bar.
    bool loading() const { return static_cast<bool>(async); }
    /// True when the car on show may be chosen.
    bool carOnShowUnlocked() const;

    // ---- fields, in declaration order ----
    std::vector<Prefab> PlayerVehicles;  ///< the garage's cars; index = "SelectedVehicle"
    std::vector<Prefab> AIVehicles;      ///< the opponents' cars; only the count is used
    Ref<GameObject> SpawnObject;         ///< the car on show
    Ref<GameObject> spawnpostion;        ///< where the car on show stands
    int TotalTracks = 15;                ///< highest track the picker offers
    Ref<Text> NoOfCar;
    Ref<Text> ReversButtonText;
    Ref<Text> NoOfTracksText;
    int currentVehicle = 0;
    int AiCars = 2;
    int TrackNO = 1;
    bool ReverseBtn = false;
    Ref<GameObject> SoundOnButton;
    Ref<GameObject> SoundOffButton;
    Ref<GameObject> VibrationOnButton;
    Ref<GameObject> VibrationOffButton;
    bool Sound = false;      ///< sound on
    bool Vibration = false;  ///< vibration on
    Ref<Image> SteerControlButton;
    Ref<Image> ButtonControlButton;
    Ref<Image> TiltControlButton;
    std::vector<Ref<GameObject>> LevelButtons, LockButtons;
    std::vector<Ref<GameObject>> RallyLevelButtons, RallyLockBuutons;
    std::vector<Ref<GameObject>> MediumLevelButtons, MediumLockButtons;
    std::vector<Ref<GameObject>> MeduimRallyLevelButtons, MediumRallyLockBuutons;
    std::vector<Ref<GameObject>> HardLevelButtons, HardLockButtons;
    std::vector<Ref<GameObject>> HardRallyLevelButtons, HardRallyLockBuutons;
    Ref<AudioSource> source;      ///< click sound
    Ref<AudioSource> Backsource;  ///< back sound
    Ref<GameObject> MenuSound;    ///< the menu music, on while sound is on
    Ref<GameObject> quitConfirmWindow;
    Ref<GameObject> Next;
    Ref<GameObject> Pre;
    Ref<GameObject> Play;
    Ref<GameObject> Back;
    Ref<GameObject> Garage;
    Ref<GameObject> SpawnPosition;
    Ref<GameObject> LoadingImage;
    Ref<GameObject> CarLockBtn;  ///< the garage's lock cover, shown over a locked car
    Ref<Slider> ProgressSlider;  ///< range 0..100
    Ref<Text> LoadingText;
    Ref<GameObject> MainCamera;
    Ref<GameObject> GarageCamera;
    std::shared_ptr<SceneLoad> async;  ///< the race scene waiting behind the loading bar

  private:
    // Garage helpers.
    void showCar();
    void removeCarOnShow();
    void showLock();
    // Race helpers.
    void showPickers();
    /// A lap circuit is raced its normal way only: on one, the direction toggle is set to normal
    /// and takes no presses.
    void keepCircuitsForward();
    void setDirection(bool normal);
    void beginLoading();
    // Settings helpers.
    void showSound(bool on);
    void showVibration(bool on);
    void tintControls(int controls);
    void storeControls(int controls);
};

}  // namespace tv
