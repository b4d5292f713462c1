/*
 * Follows one car round a circuit of four checkpoints. A trigger contact is accepted only from the
 * object in the slot expected next, and checkpointTaken() then moves the slot index, the count and
 * the lap together. The race controller supplies the track, laps and checkpoints in start() and is
 * told when the last lap ends.
 */
#include "circuit/RallyController.hpp"

#include "circuit/GamePlay.hpp"
#include "circuit/race_track.hpp"
#include "platform/physics/collider.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

// The steps at counts 3 and 4 in checkpointTaken() rely on this number, so the two must change
// together.
constexpr std::size_t kCheckpoints = 4;

}  // namespace

void RallyController::describe(TypeBuilder<RallyController>& t) {
    using R = RallyController;
    t.field("RallyPoints", &R::RallyPoints)
        .field("currentPoint", &R::currentPoint)
        .field("currentlap", &R::currentlap)
        .field("count", &R::count)
        .field("totalLaps", &R::totalLaps)
        .field("RallyTrack", &R::RallyTrack)
        .field("GamePlayScript", &R::GamePlayScript);
}

RallyController::RallyController() : RallyPoints(kCheckpoints) {}

void RallyController::start() {
    GamePlayScript = scene().findObjectOfType<GamePlay>();
    GamePlay* race = GamePlayScript.get();
    if (!race)
        return;
    RallyTrack = race->SelectedTrackNo;
    totalLaps = race->TotalLaps;
    if (!isLapCircuit(RallyTrack))
        return;  // a road track keeps the checkpoints of the car's template
    // A slot the race has no point for is emptied, so points of the template never mix with the
    // circuit's.
    const GamePlay::StartGrid* points = race->rallyPoints(RallyTrack);
    for (std::size_t slot = 0; slot < kCheckpoints && slot < RallyPoints.size(); ++slot)
        RallyPoints[slot] = points && slot < points->size() ? (*points)[slot] : Ref<GameObject>();
}

void RallyController::onTriggerEnter(Collider& other) {
    GameObject& touched = other.gameObject();
    if (!touched.compareTag(tags::collider))
        return;
    // Only the checkpoint expected next counts; one taken out of order is ignored.
    if (currentPoint < 0 || currentPoint >= static_cast<int>(RallyPoints.size()) ||
        RallyPoints[static_cast<std::size_t>(currentPoint)].get() != &touched)
        return;
    checkpointTaken();
}

// From the start, slots 0, 1 and 2 raise count to 3, and slot 3 sets it to 4 and expects slot 0
// again. That next pass of slot 0 closes the lap, so the very first pass does not count as one.
void RallyController::checkpointTaken() {
    if (count <= 2) {
        currentPoint += 1;
        count += 1;
    } else if (count == 3) {
        currentPoint = 0;
        count = 4;
    } else if (count == 4) {
        // Slot 0 is also the first checkpoint of the new lap, so count restarts at 1, not 0.
        count = 1;
        currentPoint += 1;
        GamePlay* race = GamePlayScript.get();
        if (currentlap == totalLaps) {
            if (race)
                race->CalaculatePositions(&gameObject());
        } else if (currentlap < totalLaps) {
            currentlap += 1;
            if (race && gameObject().compareTag(tags::Player))
                race->ShowLapNo(currentlap);
        }
    }
}

}  // namespace tv
