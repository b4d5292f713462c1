/*
 * Connects a running circuit race to its camera and its on-screen texts, by reading what GamePlay
 * and the player's car hold. The car is reached through GamePlay::CurrentPlayerVehicle, and
 * RaceCameraTarget and RankReadout look for it once, so it must be set before their start() runs.
 * RaceStopwatch keeps polling instead, and fills the result texts a single time; TrackBanner
 * writes its line at the start and hides it on a timer.
 */
#include "scenes/circuit_race_view.hpp"

#include <cmath>

#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "circuit/circuit_levels.hpp"
#include "circuit/race_texts.hpp"
#include "platform/core/engine.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "scenes/circuit_track_table.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

GameObject* playerCar(Scene& scene) {
    GamePlay* race = scene.findObjectOfType<GamePlay>();
    return race ? race->CurrentPlayerVehicle.get() : nullptr;
}

}  // namespace

void RaceCameraTarget::start() {
    FollowCamera* view = camera.get();
    GameObject* car = playerCar(scene());
    if (!view || !car)
        return;
    view->setTarget(car);
    view->snapBehindTarget();
}

void RankReadout::start() {
    if (GameObject* car = playerCar(scene()))
        if (auto* counter = car->getComponent<CarPositioning>())
            label_ = counter->postionText.get();
}

void RankReadout::update() {
    const TextLabel3D* label = label_.get();
    // Without a label, `now` refers to shown_ itself, so the two match and only the empty-text
    // test lets a write through, which puts up the first "--".
    const std::string& now = label ? label->text() : shown_;
    if (!rankText || (now == shown_ && !rankText->text().empty()))
        return;
    shown_ = now;
    rankText->setText(now.empty() ? "--" : now);
}

void RaceStopwatch::describe(TypeBuilder<RaceStopwatch>& t) {
    t.reading("raced", &RaceStopwatch::raced).reading("finished", &RaceStopwatch::finished);
}

void RaceStopwatch::start() {
    if (!race)
        race = scene().findObjectOfType<GamePlay>();
}

float RaceStopwatch::raced() const {
    if (goAt_ < 0)
        return 0;
    const double end = endAt_ >= 0 ? endAt_ : time().time;
    return static_cast<float>(end - goAt_);
}

void RaceStopwatch::update() {
    GamePlay* gp = race.get();
    if (!gp || finished_)
        return;
    // A negative goAt_ means the car is still held. The clock starts on the first frame that finds
    // canControl set, and results are looked for from the next frame on.
    if (goAt_ < 0) {
        GameObject* car = gp->CurrentPlayerVehicle.get();
        if (auto* controller = car ? car->getComponent<VehicleController>() : nullptr;
            controller && controller->canControl)
            goAt_ = time().time;
        return;
    }
    const bool won = gp->LevelComplete && gp->LevelComplete->activeInHierarchy();
    const bool lost = gp->LevelFailed && gp->LevelFailed->activeInHierarchy();
    if (!won && !lost)
        return;
    finished_ = true;
    // From here raced() measures up to endAt_, so its value stands still.
    endAt_ = time().time;
    if (GameObject* car = gp->CurrentPlayerVehicle.get())
        if (auto* counter = car->getComponent<CarPositioning>(); counter && counter->postionText)
            rank_ = counter->postionText->text();
    const float t = raced();
    // For 83.456 s this is 83: 1 minute, 23 seconds and 8345 % 100 = 45 hundredths, cut off rather
    // than rounded.
    const auto whole = static_cast<int>(t);
    const std::string timeLine =
        "TIME  " + formatRaceClock(whole / 60, whole % 60, static_cast<int>(t * 100) % 100);
    // A win does not use the rank label, and it takes precedence if both panels are active.
    const std::string rankLine =
        won ? "FIRST PAST THE FLAG" : (rank_.empty() ? "BEATEN TO THE FLAG" : "RANKED " + rank_);
    for (Text* line : timeTexts)
        line->setText(timeLine);
    for (Text* line : rankTexts)
        line->setText(rankLine);
}

void TrackBanner::start() {
    GamePlay* race = scene().findObjectOfType<GamePlay>();
    if (!title || !race)
        return;
    const TrackTable& table = circuitTrackTable(engine());
    std::string text = table.track(race->SelectedTrackNo).name;
    if (race->UseReverseTrack)
        text += " (REVERSED)";
    const int level = platform().store.getInt(keys::CurrentLevel);
    // A level that belongs to no list leaves just the track's name.
    if (const std::optional<CircuitList> list = listOfLevel(level))
        text = std::string(infoOf(*list).title) + " " + std::to_string(placeInList(level)) + "  -  " + text;
    title->setText(text);
    invoke(&TrackBanner::HideBanner, seconds);
}

void TrackBanner::HideBanner() {
    if (title)
        title->gameObject().setActive(false);
}

}  // namespace tv
