#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/routine.hpp"
#include "platform/surface/platform.hpp"
#include "state/game_mode.hpp"

namespace tv {

class AICarStraightScript;
class FollowCamera;
class Image;
class MotionBlur;
class Text;
class VehicleController;

/// The controller of one traffic-racer level: it picks the level of the scene, creates the
/// player's car, counts down, runs the time limit and the score, ends the level in one outcome,
/// pays the coins, makes the rewarded offers, handles pause and the ways out, the nitro and the
/// wrong-way message. One per level scene, created before everything else in it.
///
/// Its definition is spread by concern: creation and spawn (GameMangerScript.cpp), start-up,
/// countdown and timer, outcome, rewards, pause and scene changes, nitro, and controls
/// (GameMangerScript_*.cpp).
class GameMangerScript : public Behaviour<GameMangerScript> {
  public:
    static constexpr const char* kTypeName = "GameMangerScript";
    static void describe(TypeBuilder<GameMangerScript>& t);

    // ---- engine hooks ----
    /// Creation: activates level `LevelNus` of the scene and spawns the car.
    void awake() override;
    /// The start-up sequence: events, per-mode set-up, buttons, countdown.
    void start() override;
    /// Nitro, reward poll, sky, time limit, running score, in this order.
    void update() override;

    // ---- creation (GameMangerScript.cpp) ----
    /// Creates the chosen car at `SpawnPosition`, puts the camera on it and finds its flames.
    void PlayerSpawn();

    // ---- countdown, timer and messages (GameMangerScript_countdown.cpp) ----
    /// The countdown: "3", "2", "1", "GO", "START NOW" over 4.3 s of level time, then the race runs.
    Routine RaceInfoText();
    /// One frame of the time limit (while `StartTimer` is set).
    void TimerCount();
    /// Shows the time-bonus message for 1.2 s.
    void ShowTimerMsg();
    void RemoveTimerMsg();
    /// "Total Pionts :" + CounterInfo + "/3" on the checkpoint display.
    void ShowTimeTrackNo(int CounterInfo);
    /// Shows `JumpArrow` for 1.1 s.
    void ShowMessage();
    void ClearMessage();
    /// The wrong-way message (driven by the car's direction check).
    void ShowWrongDirectionMsg();
    void ClearWrongDirectionMsg();

    // ---- outcome (GameMangerScript_outcome.cpp) ----
    /// Completes the level once: pays the score, records progress, shows the completion panel.
    void LevelCompletecall();
    /// Fails the level once: shows the failure panel.
    void LevelFailedcall();
    /// Freezes the game (time scale 0); called 1.1 s after an outcome or an offer.
    void DeleyCall();

    // ---- rewarded offers (GameMangerScript_rewards.cpp) ----
    void LevelGetHitscall();
    void LevelGetExtraTimecall();
    void RewardBtnYes();
    void RewardTBtnYes();
    void DuobleCoins();
    void RewardBtnNo();

    // ---- pause, resume, restart, next, scene changes (GameMangerScript_pause.cpp) ----
    void Pausebutton();
    void ResumeButton();
    void RestartLevel();
    void NextBtn();
    void LoadScene(const std::string& SceneName);
    void BannerAdsShow();
    void BannerAdsHide();
    /// The loading routine: the busy indicator, small and inverted, until the next scene starts.
    Routine Load();

    // ---- nitro (GameMangerScript_nitro.cpp) ----
    void NOSbtnPressed();
    void NOSFill();
    void NOSbtnReleased();
    void FillNos();
    void NosSet();
    void NosBoolFalenow();
    void DisableFreezzee();

    // ---- controls (GameMangerScript_controls.cpp) ----
    /// Applies the stored "Controls" scheme to the player's car.
    void CheckControlls();
    void PlayerVehcleControlable(bool carControl);
    /// Hides the on-screen driving buttons (0.2 s after start, until the countdown ends).
    void RCCBtns();

    // ---- the level's static number, kept in the engine's statics ----
    int levelNus() const;
    void setLevelNus(int level);
    /// True when the advertising service handle was found.
    bool hasAdvertHandle() const { return AdscallerMngrScript != nullptr; }
    /// `TotalHits` := hits, shown in `CrasheText`.
    void setHits(int hits);
    /// True when the level after this one exists in the scene's list (the Next button is offered).
    bool hasNextLevel() const;

    // ---- fields, in declaration order ----
    std::vector<MaterialPtr> Skyboxes_level2;  ///< skies of the two-way levels
    float skyboxRotationSpeed = 0;             ///< degrees per second of level time
    MaterialPtr currentSkyboxx;                ///< the sky that turns, or none
    bool RotateSkybox = false;
    Ref<Text> TimeShow;
    float timer = 0;  ///< seconds left in a timed level
    bool PauseTime = false;
    int minutes = 0;
    int seconds = 0;
    bool useTimer = false;
    bool StartTimer = false;
    Ref<Text> RaceInfo;
    Ref<GameObject> LoadImage;
    Ref<GameObject> NexttBtn;
    std::vector<Prefab> PlayerVehicles;  ///< indexed by "SelectedVehicle"
    Ref<GameObject> SpawnPosition;       ///< its transform places the car
    Ref<FollowCamera> PlayerCamera;
    Ref<GameObject> CurrentPlayerVehicle;
    Ref<GameObject> PausButton;
    Ref<GameObject> LevelPaused;
    Ref<GameObject> LevelPausedControlSelector;
    Ref<GameObject> LevelComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> GetHitsPanel;
    Ref<GameObject> GetExtraTimePanel;
    Ref<GameObject> JumpArrow;
    std::vector<Ref<AICarStraightScript>> AiScript;
    int TotalHits = 5;
    Ref<Text> CrasheText;
    Ref<GameObject> DireactionText;
    Ref<GameObject> checkpoints;  ///< parent of the checkpoint path
    std::vector<Ref<GameObject>> CheckPointDetector;
    bool UseCheckPoints = false;
    Ref<GameObject> TimeBonusAdd;
    float AddBonusTime = 0;  ///< seconds per checkpoint
    Ref<Text> TimeTrackinfoText;
    Ref<VehicleController> PlayerCarrrrr;
    Ref<Text> ScoreText;
    float CurrentScore = 0;
    bool StartScore = false;
    Ref<Text> CurrentScoreText;
    Ref<Text> TotalScoreText;
    bool LevelCompleteCallOnce = true;
    bool LevelFailedCallOnce = true;
    bool UnlockLevel = true;
    int RewardCounter = 0;  ///< 0 none, 1 extra hits, 2 extra time, 3 double coins
    Ref<GameObject> carFlames;
    Ref<GameObject> CancelBtn;
    Ref<GameObject> CancelBtnn;
    Ref<GameObject> HittBtnyes;
    Ref<GameObject> TimeBtnYes;
    Ref<GameObject> NOSBtn;
    Ref<MotionBlur> blurEffect;
    float NosDecrease = 1;  ///< 0..1, the gauge of the second nitro set
    Ref<Image> NosImage;
    bool NosBool = false;
    bool FillBool = false;
    AdsService* AdscallerMngrScript = nullptr;  ///< found at start; advert calls are skipped without it
    std::vector<Ref<GameObject>> Levels;
    std::vector<Ref<GameObject>> LevelsTwoMode;
    std::vector<Ref<GameObject>> LevelsTimeMode;
    std::vector<Ref<GameObject>> LevelsRaceMode;
    std::vector<Ref<GameObject>> CarStartingPositions;
    std::vector<Ref<GameObject>> CarStartingPositions_LevelsTwoMode;
    std::vector<Ref<GameObject>> CarStartingPositions_LevelsTimeMode;
    std::vector<Ref<GameObject>> CarStartingPositions_LevelsRaceMode;
    bool nosStartBool = true;
    bool nosEmptyBool = false;

  private:
    // Start-up (GameMangerScript_startup.cpp).
    void sendStartEvents();
    void setUpModes();
    void setUpMode(GameMode mode, int level);
    void findInterface();
    void wireButtons();
    void hidePanelsAtStart();
    void startCarLocked();
    // Outcome and pause helpers.
    void runningScore();
    /// The banner, the outcome's panel, the freeze 1.1 s later and the silence.
    void showOutcome(bool completed);
    void payScore();
    /// The first-attempt and overall events of an outcome; the mode they were sent for, if any.
    std::optional<GameMode> sendOutcomeEvents(const char* firstSuffix, const char* overallSuffix);
    void sendModeEvents(const char* suffix);
    /// Where adverts are available: the advert (none for nullptr), then the banner hidden.
    void advertThenHideBanner(void (AdsService::*advert)());
    void sendLevelEvent(const char* prefix);
    void requestReward(int reward);
    void pollReward();
    void grantReward();
    void showOffer(GameObject* panel);
    void nitroStep();
    void rotateSky();

    // The level and start-position lists of this scene's mode (none outside the level scenes).
    const std::vector<Ref<GameObject>>* levelList() const;

    long long shownScore_ = -1;  ///< the whole score on `ScoreText`, -1 before the first
    bool timeShown_ = false;     ///< `TimeShow` has shown the time limit once
    const std::vector<Ref<GameObject>>* startList() const;
};

}  // namespace tv
