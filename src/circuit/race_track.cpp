/*
 * Classifies track numbers and turns a requested track and direction into one that can be raced.
 */
#include "circuit/race_track.hpp"

namespace tv {

bool isRoadTrack(int track) {
    return track >= 1 && track <= kRoadTracks;
}

bool isLapCircuit(int track) {
    return track > kRoadTracks && track <= kRaceTracks;
}

TrackChoice raceableTrack(int track, bool reverse, std::string* note) {
    if (!isRoadTrack(track) && !isLapCircuit(track)) {
        if (note)
            *note = "track " + std::to_string(track) + " does not exist; racing track 1 instead";
        return {1, false};
    }
    if (reverse && isLapCircuit(track)) {
        if (note)
            *note = "lap circuit " + std::to_string(track) + " is raced in its normal direction only";
        return {track, false};
    }
    // The note is untouched on this path, so a caller passes an empty string to tell a change from
    // none.
    return {track, reverse};
}

}  // namespace tv
