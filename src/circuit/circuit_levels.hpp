#pragma once
#include <array>
#include <optional>

namespace tv {

class PrefStore;

/// The six lists of 24 circuit-race levels. Levels are numbered 1..144 across the lists.
enum class CircuitList { Easy, EasyRally, Medium, MediumRally, Hard, HardRally };

inline constexpr int kLevelsPerList = 24;
inline constexpr int kCircuitLevels = 6 * kLevelsPerList;

/// What the game knows of one list.
struct CircuitListInfo {
    CircuitList list;
    int firstLevel;         ///< number of its level 1: 1, 25, 49, 73, 97 or 121
    const char* unlockKey;  ///< its highest open level, numbered within the list (0: closed)
    bool rally;             ///< a list of lap circuits
    const char* title;      ///< what the menu calls it
};

/// The lists in level-number order: easy, easy rally, medium, medium rally, hard, hard rally.
const std::array<CircuitListInfo, 6>& circuitLists();
/// The list holding `level`, or nullopt outside 1..144.
std::optional<CircuitList> listOfLevel(int level);
const CircuitListInfo& infoOf(CircuitList list);
/// The number of `level` within its list, 1..24 (0 outside 1..144).
int placeInList(int level);

/// What a level start stores for the race: the track, its direction, the opponents and the
/// engines of the opponents and the traffic.
struct RaceParameters {
    int track = 0;                    ///< 1..24
    int reverse = 0;                  ///< 0 normal, 1 the opposite direction
    int opponents = 0;                ///< computer-driven opponents
    int maxSpeed = 0;                 ///< opponents' top speed, km/h
    int maxTorque = 0;                ///< opponents' engine torque
    std::optional<int> trafficSpeed;  ///< traffic top speed; the rally lists store none
};

/// How the opponents of a level drive: they start each list gently and push harder level by
/// level, so that a list grows harder from its first level to its last.
struct RivalDriving {
    float cornering = 6;  ///< m/s² of sideways pull they take the bends with, 3..8
    float pace = 1;       ///< share of their car's top speed they drive at, 0.5..1
};
/// The opponents' driving at `level` (1..144); a middle value outside.
RivalDriving rivalDriving(int level);

/// The short table of the first four levels; nullopt for any other level.
std::optional<RaceParameters> shortTableValues(int level);
/// The full table of every level 1..144; nullopt outside.
std::optional<RaceParameters> fullTableValues(int level);
/// The parameters of the first level of the easy lists raced on `track`; nullopt when none is.
std::optional<RaceParameters> easiestLevelOnTrack(int track);
/// Stores "TrackNumber", "Reverse", "TotalOpponents", "MaxSpeed", "MaxTourque" and, when the
/// parameters carry one, "AiMaxSpeed", in that order.
void storeRaceParameters(PrefStore& store, const RaceParameters& parameters);

/// The store writes of a won level: the car-unlock flag of levels 5, 10, 14, 18 and 21; the
/// first level of the medium list (won level 7), the medium rally list (29), the hard list (55)
/// and the hard rally list (77) when they are still closed; and the next level of the won
/// level's list, when that is higher than the list's stored value. The last level of a list and
/// any number outside 1..144 open nothing.
void recordCircuitWin(PrefStore& store, int level);

}  // namespace tv
