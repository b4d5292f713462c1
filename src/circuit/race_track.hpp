#pragma once
#include <string>

namespace tv {

/// Tracks 1..12 are road tracks (point to point, with traffic, raced either way); 13..24 are lap
/// circuits (raced in their normal direction only).
inline constexpr int kRoadTracks = 12;
inline constexpr int kRaceTracks = 24;

bool isRoadTrack(int track);
bool isLapCircuit(int track);

/// A track and direction a race can be run on.
struct TrackChoice {
    int track = 1;         ///< 1..24
    bool reverse = false;  ///< the opposite direction; only ever on a road track
};

/// What the race runs for a stored track and direction: the same when they can be raced; a lap
/// circuit asked for in the opposite direction runs in its normal direction, and a track outside
/// 1..24 runs as track 1 in its normal direction. `note` (when given) receives one line saying
/// what was changed, and stays empty when nothing was.
TrackChoice raceableTrack(int track, bool reverse, std::string* note = nullptr);

}  // namespace tv
