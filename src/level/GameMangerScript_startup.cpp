// The level controller's start-up: analytics, per-mode set-up, per-level keys, the interface it
// finds and wires, the countdown, the car locked until it ends, and the panels hidden.
#include "level/CheckPlayerDirection.hpp"
#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "platform/render/motion_blur.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/object_names.hpp"
#include "state/pref_keys.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"

namespace tv {
namespace {

// The sky of a two-way level, by level number; -1 keeps the scene's sky.
int twoWaySkyIndex(int level) {
    if (level >= 3 && level <= 6)
        return 0;
    if (level == 7 || level == 8)
        return 1;
    if (level == 9 || level == 10)
        return 2;
    if (level == 11)
        return 3;
    if (level == 12)
        return 4;
    return -1;
}

// The levels of each mode that allow ten hits instead of five.
bool hasTenHits(GameMode mode, int level) {
    switch (mode) {
        case GameMode::OneWay:
            return level >= 5 && level <= 15;
        case GameMode::TwoWay:
            return level >= 4 && level <= 12;
        case GameMode::TimeLeft:
            return level >= 5 && level <= 19;
        case GameMode::Race:
            return level >= 7 && level <= 15;
    }
    return false;
}

}  // namespace

void GameMangerScript::start() {
    AdscallerMngrScript = &platform().ads;
    sendStartEvents();
    setUpModes();
    PrefStore& store = platform().store;
    store.setInt(keys::DoubleScore, 0);
    store.setInt(keys::CompleteScore, 0);
    store.setInt(keys::RewardWacthed, 0);
    findInterface();
    wireButtons();
    if (FollowCamera* camera = PlayerCamera.get())
        blurEffect = camera->blurEffect();
    engine().setTimeScale(1);
    StartTimer = false;
    if (RotateSkybox)
        currentSkyboxx = scene().look.skybox;
    platform().device.stopBusyIndicator();
    startRoutine(RaceInfoText());
    startCarLocked();
    invoke(&GameMangerScript::RCCBtns, 0.2f);
    hidePanelsAtStart();
    if (UseCheckPoints) {
        // Before the car's own start, which builds its checkpoint path only when this is set.
        if (GameObject* car = CurrentPlayerVehicle.get())
            if (auto* direction = car->getComponent<CheckPlayerDirection>())
                direction->UseCheckPoints = true;
        ShowTimeTrackNo(0);
    }
    setShown(carFlames, false);
    if (MotionBlur* blur = blurEffect.get())
        blur->setEnabled(false);
    NosDecrease = 1;
    if (Image* gauge = NosImage.get())
        gauge->setFillAmount(1);
    BannerAdsHide();
    advertThenHideBanner(nullptr);
}

void GameMangerScript::sendStartEvents() {
    sendLevelEvent("level_start_");
}

void GameMangerScript::sendLevelEvent(const char* prefix) {
    // The number is the scene's, the same for every level of a mode: 0 in the one-way scene.
    const int number = scene().buildIndex() - 2;
    platform().analytics.customEvent(prefix + std::to_string(number), {{"level_num", number}});
}

void GameMangerScript::setUpModes() {
    // Each flag is tested on its own: with two flags at 1 both set-ups run.
    const int level = levelNus();
    for (GameMode mode : modesWithFlagSet(platform().store))
        setUpMode(mode, level);
}

void GameMangerScript::setUpMode(GameMode mode, int level) {
    platform().analytics.designEvent(modeEventName(mode, level, "_start"));
    if (hasTenHits(mode, level))
        setHits(10);
    if (mode == GameMode::OneWay && level == 1)
        setShown(LevelPausedControlSelector, true);
    if (mode == GameMode::TwoWay) {
        const int sky = twoWaySkyIndex(level);
        if (sky >= 0 && sky < static_cast<int>(Skyboxes_level2.size()) && Skyboxes_level2[sky])
            scene().look.skybox = Skyboxes_level2[sky];
    }
}

void GameMangerScript::findInterface() {
    Scene& s = scene();
    ScoreText = textWithTag(s, tags::ScoreText);
    CurrentScoreText = textWithTag(s, tags::CST);
    TotalScoreText = textWithTag(s, tags::TST);
    NexttBtn = s.findPath(names::NextBtnPath);
    CancelBtn = s.findPath(names::HitsCancelBtnPath);
    CancelBtnn = s.findPath(names::TimeCancelBtnPath);
    HittBtnyes = s.findPath(names::HitsGetBtnPath);
    TimeBtnYes = s.findPath(names::TimeGetBtnPath);
    NOSBtn = s.findPath(names::NOSButtobPath);
    GameObject* gauge = s.findWithTag(tags::NOS);
    NosImage = gauge ? gauge->getComponent<Image>() : nullptr;
    // The last level of a mode has nowhere to go next: its completion panel offers Home and
    // Restart only.
    if (!hasNextLevel())
        setShown(NexttBtn, false);
}

void GameMangerScript::wireButtons() {
    // The handlers hold the controller by reference, so a click after it is gone does nothing.
    const Ref<GameMangerScript> self(this);
    const auto handler = [self](void (GameMangerScript::*op)()) {
        return [self, op] {
            if (GameMangerScript* controller = self.get())
                (controller->*op)();
        };
    };
    addClickHandler(NexttBtn, handler(&GameMangerScript::NextBtn));
    addClickHandler(NOSBtn, handler(&GameMangerScript::NOSbtnPressed));
    addClickHandler(CancelBtn, handler(&GameMangerScript::RewardBtnNo));
    addClickHandler(CancelBtnn, handler(&GameMangerScript::RewardBtnNo));
    addClickHandler(HittBtnyes, handler(&GameMangerScript::RewardBtnYes));
    addClickHandler(TimeBtnYes, handler(&GameMangerScript::RewardTBtnYes));
}

void GameMangerScript::startCarLocked() {
    if (GameObject* car = CurrentPlayerVehicle.get())
        PlayerCarrrrr = car->getComponent<VehicleController>();
    CheckControlls();
    PlayerVehcleControlable(false);
}

void GameMangerScript::hidePanelsAtStart() {
    setShown(PausButton, true);
    for (const Ref<GameObject>* panel :
         {&LevelPaused, &LevelComplete, &LevelFailed, &GetHitsPanel, &GetExtraTimePanel})
        setShown(*panel, false);
    for (const Ref<AICarStraightScript>& driver : AiScript)
        if (AICarStraightScript* ai = driver.get())
            ai->setEnabled(false);
    setShown(DireactionText, false);
}

}  // namespace tv
