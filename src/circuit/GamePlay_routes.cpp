// Route choice: the track number and direction become the opponents' routes, the traffic routes,
// the start grid and the one scenery object switched on.
#include "circuit/GamePlay.hpp"
#include "circuit/race_track.hpp"
#include "level/level_objects.hpp"

namespace tv {

void GamePlay::SelectRouteForRace() {
    // A track the scene has no route for, or a lap circuit the other way round, could not place
    // the cars: race what comes closest instead, and say so.
    std::string note;
    const TrackChoice choice = raceableTrack(SelectedTrackNo, UseReverseTrack, &note);
    if (!note.empty())
        log().warning(note);
    SelectedTrackNo = choice.track;
    UseReverseTrack = choice.reverse;

    const int track = SelectedTrackNo;
    if (isLapCircuit(track))
        setShown(LapInfoTxt, true);
    SelectedWaypointContainer = *opponentRoutes(track);
    if (isRoadTrack(track)) {
        SelectedTrafficWaypointContainer1 = *trafficRoute(track, 1, UseReverseTrack);
        SelectedTrafficWaypointContainer2 = *trafficRoute(track, 2, UseReverseTrack);
    }
    SelectedSpawnPoints = *startGrid(track, UseReverseTrack);
    setShown(*trackObjects(track, UseReverseTrack), true);
}

}  // namespace tv
