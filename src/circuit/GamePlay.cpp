/*
 * Registers the race controller's fields and operations by name, and does its work for each frame:
 * turning the sky and running the race clock. The clock has one source, timer, which counts down;
 * minutes, seconds and fraction are worked out from it on each tick, and both the display and the
 * switch to red use those parts. Sky, label and slider are optional references, each checked
 * before use.
 */
#include "circuit/GamePlay.hpp"

#include <cmath>

#include "circuit/CarPositioning.hpp"
#include "circuit/race_texts.hpp"
#include "level/level_objects.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_animation.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"

namespace tv {
namespace {

constexpr Color kPureRed = colors::kRed;  // the timer's last half minute

}  // namespace

void GamePlay::describe(TypeBuilder<GamePlay>& t) {
    using G = GamePlay;
    // The strings are the registered names, so renaming a member leaves its registered name as it
    // was until the string is changed too.
    t.field("LapInfoTxt", &G::LapInfoTxt)
        .field("carNo", &G::carNo)
        .field("Carpositions", &G::Carpositions)
        .field("skyboxRotationSpeed", &G::skyboxRotationSpeed)
        .field("currentSkybox", &G::currentSkybox)
        .field("RotateSkybox", &G::RotateSkybox)
        .field("RaceInfo", &G::RaceInfo)
        .field("LapInfoText", &G::LapInfoText)
        .field("TimeShow", &G::TimeShow)
        .field("timer", &G::timer)
        .field("PauseTime", &G::PauseTime)
        .field("minutes", &G::minutes)
        .field("seconds", &G::seconds)
        .field("fraction", &G::fraction)
        .field("useTimer", &G::useTimer)
        .field("PlayerVehicle", &G::PlayerVehicle)
        .field("AIVehicles", &G::AIVehicles)
        .field("TrafficVehicles", &G::TrafficVehicles)
        .field("CurrentPlayerVehicle", &G::CurrentPlayerVehicle)
        .field("LevelPaused", &G::LevelPaused)
        .field("LevelComplete", &G::LevelComplete)
        .field("LevelFailed", &G::LevelFailed)
        .field("PauseBtn", &G::PauseBtn)
        .field("Camraoption", &G::Camraoption)
        .field("TotalAIVehcles", &G::TotalAIVehcles)
        .field("AIVehicleScripts", &G::AIVehicleScripts);
    // This helper, like describeTrackObjects and describeRallyPoints below, adds its share of the
    // fields to the same builder.
    describeRouteFields(t);
    t.field("UseReverseTrack", &G::UseReverseTrack).field("SelectedTrackNo", &G::SelectedTrackNo);
    describeTrackObjects(t);
    t.field("SelectedWaypointContainer", &G::SelectedWaypointContainer)
        .field("SelectedTrafficWaypointContainer1", &G::SelectedTrafficWaypointContainer1)
        .field("SelectedTrafficWaypointContainer2", &G::SelectedTrafficWaypointContainer2)
        .field("SelectedSpawnPoints", &G::SelectedSpawnPoints)
        .field("UseTraffic", &G::UseTraffic)
        .field("TrafficDifficulty", &G::TrafficDifficulty)
        .field("RightArrow", &G::RightArrow)
        .field("LeftArrow", &G::LeftArrow)
        .field("CarPositioningScript", &G::CarPositioningScript)
        .field("Position", &G::Position)
        .field("Usecollision", &G::Usecollision)
        .field("TotalLaps", &G::TotalLaps);
    describeRallyPoints(t);
    t.field("calculatePositions", &G::calculatePositions)
        .field("UnlockLevel", &G::UnlockLevel)
        .field("LoadImage", &G::LoadImage)
        .field("ProgressSlider", &G::ProgressSlider)
        .field("LoadingText", &G::LoadingText)
        .field("topspeed", &G::topspeed)
        .field("maxtorque", &G::maxtorque)
        .field("Traffictopspeed", &G::Traffictopspeed)
        .field("LevelClearAd", &G::LevelClearAd)
        .field("MissionFailedAd", &G::MissionFailedAd);
    // The one entry here whose registered name differs from its member: "async" stands for
    // leaving.
    t.reading("async", &G::leaving);
    t.field("MissionCompletes", &G::MissionCompletes);

    t.op("SetValues", &G::SetValues)
        .op("HideDrivingButtons", &G::HideDrivingButtons)
        .op("EnablePositionLabels", &G::EnablePositionLabels)
        .op("ShowMessage", &G::ShowMessage)
        .op("ClearMessage", &G::ClearMessage)
        .op("MissionComplete", &G::MissionComplete)
        .op("MissionFailed", &G::MissionFailed)
        .op("Delay", &G::Delay)
        .op("Pausebutton", &G::Pausebutton)
        .op("ResumeButton", &G::ResumeButton)
        .op("RestartLevel", &G::RestartLevel)
        .op("LoadScene", &G::LoadScene)
        .op("NextBtn", &G::NextBtn)
        .op("AdvanceLoading", &G::AdvanceLoading)
        .op("SelectRouteForRace", &G::SelectRouteForRace)
        .op("SpawnPlayerCar", &G::SpawnPlayerCar)
        .op("SpawnAIVehicles", &G::SpawnAIVehicles)
        .op("SpawnTrafficVehicles", &G::SpawnTrafficVehicles)
        .op("AICarControllable", &G::AICarControllable)
        .op("PlayerVehcleControlable", &G::PlayerVehcleControlable)
        .op("CalaculatePositions", &G::CalaculatePositions)
        .op("ShowLapNo", &G::ShowLapNo);
}

void GamePlay::update() {
    // Comes before the early return, so the sky keeps turning without a timer and after the
    // mission is complete.
    rotateSky();
    if (!useTimer || MissionCompletes)
        return;
    runTimer();
}

void GamePlay::rotateSky() {
    // The angle comes from the total time and not from a step added each frame, so it gathers no
    // rounding error. At speed 2 it is 180 after 90 seconds; changing the speed to 3 at that
    // moment would make the sky jump to 270.
    if (Material* sky = currentSkybox.get())
        sky->setFloat("_Rotation", static_cast<float>(time().time) * skyboxRotationSpeed);
}

void GamePlay::runTimer() {
    // PauseTime freezes the timer, its parts and the text, while the colour check below still runs
    // on the last parts.
    if (!PauseTime) {
        timer -= time().deltaTime;
        // With 83.25 seconds left, whole is 83, which gives 1 minute and 23 seconds, and the
        // fraction is 8325 % 100 = 25 hundredths.
        const auto whole = static_cast<int>(std::trunc(timer));
        // Division and remainder truncate toward zero, so a clock run below zero shows its signs.
        minutes = whole / 60;
        // Below zero the parts turn negative: -3.25 gives 0 minutes, -3 seconds and a fraction of
        // -25.
        seconds = whole % 60;
        fraction = static_cast<int>(std::trunc(timer * 100)) % 100;
        showText(TimeShow, formatRaceClock(minutes, seconds, fraction));
    }
    Text* display = TimeShow.get();
    // The parts are truncated, so this first holds just under 30 seconds: 30.0 still counts as 30,
    // and 29.99 as 29. The colour doubles as the mark that the switch was made, so the pulse is
    // enabled once and not on every frame; giving the label another colour in that time would set
    // off both again.
    if (display && seconds <= 29 && minutes == 0 && display->color() != kPureRed) {
        display->setColor(kPureRed);
        // A label without an animation just turns red.
        if (auto* pulse = display->getComponent<UiAnimation>())
            pulse->setEnabled(true);
    }
}

// Reads the progress back from the bar itself, so the result is whatever value the slider holds,
// or 0 when no slider is set.
float GamePlay::loadingProgress() const {
    const Slider* bar = ProgressSlider.get();
    return bar ? bar->value() : 0.0f;
}

}  // namespace tv
