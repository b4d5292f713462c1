/*
 * Publishes the controller's fields and operations by name, sets up the current level and drives
 * the per-frame work. On creation, awake() picks a level list and a start list by the scene's
 * build index, activates the entry numbered by the static level number and may replace
 * SpawnPosition, which PlayerSpawn() then reads. The spawn leaves the new car in
 * CurrentPlayerVehicle and the flames in carFlames, and the nitro step run from update() works on
 * both. The same lists later answer whether a next level exists.
 */
#include "level/GameMangerScript.hpp"

#include "level/level_objects.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/motion_blur.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/game_statics.hpp"
#include "state/object_names.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"

namespace tv {

void GameMangerScript::describe(TypeBuilder<GameMangerScript>& t) {
    using G = GameMangerScript;
    t.field("Skyboxes_level2", &G::Skyboxes_level2)
        .field("skyboxRotationSpeed", &G::skyboxRotationSpeed)
        .field("currentSkyboxx", &G::currentSkyboxx)
        .field("RotateSkybox", &G::RotateSkybox)
        .field("TimeShow", &G::TimeShow)
        .field("timer", &G::timer)
        .field("PauseTime", &G::PauseTime)
        .field("minutes", &G::minutes)
        .field("seconds", &G::seconds)
        .field("useTimer", &G::useTimer)
        .field("StartTimer", &G::StartTimer)
        .field("RaceInfo", &G::RaceInfo)
        .field("LoadImage", &G::LoadImage)
        .field("NexttBtn", &G::NexttBtn)
        .field("PlayerVehicles", &G::PlayerVehicles)
        .field("SpawnPosition", &G::SpawnPosition)
        .field("PlayerCamera", &G::PlayerCamera)
        .field("CurrentPlayerVehicle", &G::CurrentPlayerVehicle)
        .field("PausButton", &G::PausButton)
        .field("LevelPaused", &G::LevelPaused)
        .field("LevelPausedControlSelector", &G::LevelPausedControlSelector)
        .field("LevelComplete", &G::LevelComplete)
        .field("LevelFailed", &G::LevelFailed)
        .field("GetHitsPanel", &G::GetHitsPanel)
        .field("GetExtraTimePanel", &G::GetExtraTimePanel)
        .field("JumpArrow", &G::JumpArrow)
        .field("AiScript", &G::AiScript)
        .field("TotalHits", &G::TotalHits)
        .field("CrasheText", &G::CrasheText)
        .field("DireactionText", &G::DireactionText)
        .field("checkpoints", &G::checkpoints)
        .field("CheckPointDetector", &G::CheckPointDetector)
        .field("UseCheckPoints", &G::UseCheckPoints)
        .field("TimeBonusAdd", &G::TimeBonusAdd)
        .field("AddBonusTime", &G::AddBonusTime)
        .field("TimeTrackinfoText", &G::TimeTrackinfoText)
        .field("PlayerCarrrrr", &G::PlayerCarrrrr)
        .field("ScoreText", &G::ScoreText)
        .field("CurrentScore", &G::CurrentScore)
        .field("StartScore", &G::StartScore)
        .field("CurrentScoreText", &G::CurrentScoreText)
        .field("TotalScoreText", &G::TotalScoreText)
        .field("LevelCompleteCallOnce", &G::LevelCompleteCallOnce)
        .field("LevelFailedCallOnce", &G::LevelFailedCallOnce)
        .field("UnlockLevel", &G::UnlockLevel)
        .field("RewardCounter", &G::RewardCounter)
        .field("carFlames", &G::carFlames)
        .field("CancelBtn", &G::CancelBtn)
        .field("CancelBtnn", &G::CancelBtnn)
        .field("HittBtnyes", &G::HittBtnyes)
        .field("TimeBtnYes", &G::TimeBtnYes)
        .field("NOSBtn", &G::NOSBtn)
        .field("blurEffect", &G::blurEffect)
        .field("NosDecrease", &G::NosDecrease)
        .field("NosImage", &G::NosImage)
        .field("NosBool", &G::NosBool)
        .field("FillBool", &G::FillBool);
    // Publishes just a yes or no for the service handle, through a getter with no setter; the
    // pointer itself is not given out.
    t.reading("AdscallerMngrScript", &G::hasAdvertHandle);
    t.field("Levels", &G::Levels)
        .field("LevelsTwoMode", &G::LevelsTwoMode)
        .field("LevelsTimeMode", &G::LevelsTimeMode)
        .field("LevelsRaceMode", &G::LevelsRaceMode)
        .field("CarStartingPositions", &G::CarStartingPositions)
        .field("CarStartingPositions_LevelsTwoMode", &G::CarStartingPositions_LevelsTwoMode)
        .field("CarStartingPositions_LevelsTimeMode", &G::CarStartingPositions_LevelsTimeMode)
        .field("CarStartingPositions_LevelsRaceMode", &G::CarStartingPositions_LevelsRaceMode);
    // Bound through accessors because the number is no member of this class, so there is no field
    // to point at.
    t.property("LevelNus", &G::levelNus, &G::setLevelNus);
    t.field("nosStartBool", &G::nosStartBool).field("nosEmptyBool", &G::nosEmptyBool);

    t.op("PlayerSpawn", &G::PlayerSpawn)
        .op("TimerCount", &G::TimerCount)
        .op("ShowTimerMsg", &G::ShowTimerMsg)
        .op("RemoveTimerMsg", &G::RemoveTimerMsg)
        .op("ShowTimeTrackNo", &G::ShowTimeTrackNo)
        .op("ShowMessage", &G::ShowMessage)
        .op("ClearMessage", &G::ClearMessage)
        .op("ShowWrongDirectionMsg", &G::ShowWrongDirectionMsg)
        .op("ClearWrongDirectionMsg", &G::ClearWrongDirectionMsg)
        .op("LevelCompletecall", &G::LevelCompletecall)
        .op("LevelFailedcall", &G::LevelFailedcall)
        .op("DeleyCall", &G::DeleyCall)
        .op("LevelGetHitscall", &G::LevelGetHitscall)
        .op("LevelGetExtraTimecall", &G::LevelGetExtraTimecall)
        .op("RewardBtnYes", &G::RewardBtnYes)
        .op("RewardTBtnYes", &G::RewardTBtnYes)
        .op("DuobleCoins", &G::DuobleCoins)
        .op("RewardBtnNo", &G::RewardBtnNo)
        .op("Pausebutton", &G::Pausebutton)
        .op("ResumeButton", &G::ResumeButton)
        .op("RestartLevel", &G::RestartLevel)
        .op("NextBtn", &G::NextBtn)
        .op("LoadScene", &G::LoadScene)
        .op("BannerAdsShow", &G::BannerAdsShow)
        .op("BannerAdsHide", &G::BannerAdsHide)
        .op("NOSbtnPressed", &G::NOSbtnPressed)
        .op("NOSFill", &G::NOSFill)
        .op("NOSbtnReleased", &G::NOSbtnReleased)
        .op("FillNos", &G::FillNos)
        .op("NosSet", &G::NosSet)
        .op("NosBoolFalenow", &G::NosBoolFalenow)
        .op("DisableFreezzee", &G::DisableFreezzee)
        .op("CheckControlls", &G::CheckControlls)
        .op("PlayerVehcleControlable", &G::PlayerVehcleControlable)
        .op("RCCBtns", &G::RCCBtns);
}

int GameMangerScript::levelNus() const {
    return statics<GameStatics>().LevelNus;
}

// awake() reads the number once to activate a level. A later change leaves the active level alone,
// but hasNextLevel() and the outcome code use the new value.
void GameMangerScript::setLevelNus(int level) {
    statics<GameStatics>().LevelNus = level;
}

namespace {

// The level controller tells its scene's mode by build index alone: below 3 one-way, 3 two-way,
// 4 race, 5 time-left; any other scene has no level lists.
template <class List>
const List* forScene(int buildIndex, const List& oneWay, const List& twoWay, const List& timeLeft,
                     const List& race) {
    // The lists arrive by reference and the result is the address of one of them, so it stays
    // valid as long as the controller does. Passing a temporary list would leave it dangling.
    if (buildIndex < scenes::kTwoWayIndex)
        return &oneWay;
    if (buildIndex == scenes::kTwoWayIndex)
        return &twoWay;
    // Time-left comes before race in the parameters although its build index is the higher one.
    // All the lists share one type, so a caller that swaps two of them still compiles.
    if (buildIndex == scenes::kTimeLeftIndex)
        return &timeLeft;
    if (buildIndex == scenes::kRaceIndex)
        return &race;
    return nullptr;
}

}  // namespace

const std::vector<Ref<GameObject>>* GameMangerScript::levelList() const {
    return forScene(scene().buildIndex(), Levels, LevelsTwoMode, LevelsTimeMode, LevelsRaceMode);
}

// Must pass its lists in the same mode order as levelList(), because awake() uses one level number
// to index both results.
const std::vector<Ref<GameObject>>* GameMangerScript::startList() const {
    return forScene(scene().buildIndex(), CarStartingPositions, CarStartingPositions_LevelsTwoMode,
                    CarStartingPositions_LevelsTimeMode, CarStartingPositions_LevelsRaceMode);
}

// With a list of 11 entries, levels 1 to 10 can exist: at level 9 the next is 10, which is below
// 11, so its entry decides; at level 10 the next is 11 and the answer is false. An unset entry
// also counts as no level.
bool GameMangerScript::hasNextLevel() const {
    const std::vector<Ref<GameObject>>* levels = levelList();
    const int next = levelNus() + 1;
    return levels && next >= 1 && next < static_cast<int>(levels->size()) && (*levels)[next];
}

void GameMangerScript::awake() {
    const std::vector<Ref<GameObject>>* levels = levelList();
    const std::vector<Ref<GameObject>>* starts = startList();
    const int level = levelNus();
    // Entry 0 is never a level; a number at or past the end of the list activates nothing, and
    // the car then starts at the scene's own spawn position.
    if (levels && level >= 1 && level < static_cast<int>(levels->size())) {
        setShown((*levels)[level], true);
        // The start list gets its own bounds check because it may be shorter than the level list.
        // If it is, or the entry is unset, SpawnPosition keeps its value.
        if (starts && level < static_cast<int>(starts->size()) && (*starts)[level])
            SpawnPosition = (*starts)[level];
    }
    // Has to follow the choice of SpawnPosition, and runs even when no level was activated.
    PlayerSpawn();
}

void GameMangerScript::PlayerSpawn() {
    if (PlayerVehicles.empty())
        return;
    // The garage stores only indices of cars it lists; a value from elsewhere (an older store, a
    // damaged one) still gives the player a car to drive: the first one.
    int chosen = platform().store.getInt(keys::SelectedVehicle);
    // The range tests come first so that the list is indexed only with a valid number. With five
    // cars, a stored 7 or -1 becomes 0, and so does the index of an unset entry.
    if (chosen < 0 || chosen >= static_cast<int>(PlayerVehicles.size()) || !PlayerVehicles[chosen])
        chosen = 0;
    // Without a spawn object the car is placed at the origin with no rotation; glm's quaternion
    // takes w first, so 1, 0, 0, 0 is the identity.
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    if (GameObject* spawn = SpawnPosition.get()) {
        position = spawn->transform().position();
        rotation = spawn->transform().rotation();
    }
    GameObject* car = scene().instantiate(PlayerVehicles[chosen], position, rotation);
    if (!car)
        return;
    // Other components find the car by this name and tag (the reset of the car, the drivers).
    car->setName(names::Player);
    car->setTag(tags::Player);
    CurrentPlayerVehicle = car;
    // The target is set before the snap, which places the camera relative to it.
    if (FollowCamera* camera = PlayerCamera.get()) {
        camera->setTarget(car);
        camera->snapBehindTarget();
    }
    // Searched for after the car is created, so that flames belonging to the new car can be found.
    carFlames = scene().findWithTag(tags::carnosparticle);
}

// The countdown sets StartTimer when it ends; TimerCount() still returns by itself in a level
// without a time limit or with an outcome. runningScore() needs no test here because it checks
// StartScore itself.
void GameMangerScript::update() {
    nitroStep();
    pollReward();
    rotateSky();
    if (StartTimer)
        TimerCount();
    runningScore();
}

void GameMangerScript::rotateSky() {
    // The angle comes from the total time rather than from a sum of frame steps, so the frame rate
    // does not affect it: at speed 2, after 30 seconds, it is 60.
    if (Material* sky = currentSkyboxx.get())
        sky->setFloat("_Rotation", static_cast<float>(time().time) * skyboxRotationSpeed);
}

// Changes the count and its text together; writing TotalHits directly would leave the old number
// on screen.
void GameMangerScript::setHits(int hits) {
    TotalHits = hits;
    showText(CrasheText, std::to_string(hits));
}

}  // namespace tv
