#include "circuit/circuit_levels.hpp"

#include "platform/store/pref_store.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

// One row of the road-track lists: the same track, direction and opponents in the three lists,
// then top speed, torque and traffic speed of the easy, medium and hard list.
struct RoadRow {
    int track, reverse, opponents;
    std::array<std::array<int, 3>, 3> engines;
};

constexpr std::array<RoadRow, kLevelsPerList> kRoadRows{{
    {2, 0, 3, {{{120, 5500, 30}, {125, 6000, 30}, {135, 8000, 30}}}},
    {5, 0, 4, {{{120, 4500, 18}, {125, 5000, 18}, {140, 6800, 18}}}},
    {1, 0, 3, {{{120, 6000, 30}, {125, 6500, 30}, {140, 6000, 30}}}},
    {8, 0, 4, {{{130, 6000, 18}, {135, 6500, 18}, {140, 6800, 18}}}},
    {5, 1, 4, {{{130, 6000, 18}, {130, 6000, 18}, {140, 7000, 20}}}},
    {2, 1, 4, {{{135, 6200, 30}, {140, 6500, 30}, {140, 7300, 30}}}},
    {1, 1, 4, {{{140, 6200, 30}, {145, 6500, 30}, {140, 7200, 30}}}},
    {3, 0, 4, {{{140, 6500, 30}, {145, 6800, 30}, {150, 7500, 30}}}},
    {8, 1, 5, {{{130, 6500, 30}, {135, 6800, 30}, {130, 7500, 30}}}},
    {3, 1, 5, {{{140, 7000, 30}, {150, 7000, 30}, {150, 7200, 30}}}},
    {6, 0, 5, {{{140, 6200, 30}, {145, 7200, 30}, {150, 8000, 30}}}},
    // The hard list's torque here is 90000, ten times its neighbours', as the table has it.
    {7, 1, 5, {{{140, 6500, 30}, {145, 7000, 30}, {150, 90000, 30}}}},
    {9, 0, 5, {{{140, 6200, 30}, {145, 6500, 30}, {150, 9000, 30}}}},
    {6, 1, 5, {{{140, 6500, 30}, {145, 6800, 30}, {160, 9000, 30}}}},
    {7, 0, 5, {{{145, 6500, 30}, {150, 7000, 30}, {155, 9000, 30}}}},
    {9, 1, 5, {{{150, 6500, 30}, {150, 7000, 30}, {160, 9000, 30}}}},
    {4, 0, 5, {{{150, 6800, 30}, {150, 7000, 30}, {160, 9000, 30}}}},
    {11, 1, 5, {{{150, 6800, 30}, {150, 7000, 30}, {160, 9000, 30}}}},
    {10, 0, 5, {{{145, 7000, 30}, {150, 7200, 30}, {160, 9000, 30}}}},
    {12, 0, 5, {{{155, 7000, 30}, {155, 7300, 30}, {160, 9000, 30}}}},
    {4, 1, 6, {{{155, 7000, 30}, {155, 7500, 30}, {160, 9000, 30}}}},
    {11, 0, 6, {{{155, 7000, 30}, {155, 7500, 30}, {150, 9000, 30}}}},
    {10, 1, 6, {{{155, 7000, 30}, {155, 7700, 30}, {150, 9000, 30}}}},
    {12, 1, 6, {{{155, 7000, 30}, {155, 8000, 30}, {150, 9000, 30}}}},
}};

// One row of the rally lists: the track, then opponents, top speed and torque of the easy,
// medium and hard rally list (always the normal direction, no traffic speed).
struct RallyRow {
    int track;
    std::array<std::array<int, 3>, 3> field;
};

constexpr std::array<RallyRow, kLevelsPerList> kRallyRows{{
    {15, {{{8, 160, 7000}, {8, 160, 7500}, {5, 160, 9000}}}},
    {13, {{{8, 150, 6500}, {8, 150, 6800}, {5, 150, 6500}}}},
    {21, {{{8, 160, 7000}, {8, 160, 7500}, {5, 160, 8000}}}},
    {14, {{{8, 160, 6500}, {8, 160, 7500}, {5, 160, 6500}}}},
    {16, {{{8, 160, 7000}, {8, 160, 7700}, {5, 160, 8000}}}},
    {19, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8000}}}},
    {22, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8000}}}},
    {17, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8000}}}},
    {20, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8000}}}},
    {23, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8000}}}},
    {18, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 7000}}}},
    {24, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8000}}}},
    {15, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8000}}}},
    {13, {{{8, 160, 7000}, {8, 160, 7800}, {8, 160, 8200}}}},
    {21, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 8400}}}},
    {14, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 8600}}}},
    {16, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 8800}}}},
    {19, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 9000}}}},
    {22, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 9200}}}},
    {17, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 9400}}}},
    {20, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 9600}}}},
    {23, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 9800}}}},
    {18, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 10000}}}},
    {24, {{{8, 160, 7000}, {8, 160, 7500}, {8, 160, 10000}}}},
}};

constexpr std::array<CircuitListInfo, 6> kLists{{
    {CircuitList::Easy, 1, keys::UnlockedEasyModeLevels, false, "EASY"},
    {CircuitList::EasyRally, 25, keys::UnlockedEasyModeRallyLevels, true, "EASY RALLY"},
    {CircuitList::Medium, 49, keys::UnlockedMediumModeLevels, false, "MEDIUM"},
    {CircuitList::MediumRally, 73, keys::UnlockedMediumModeRallyLevels, true, "MEDIUM RALLY"},
    {CircuitList::Hard, 97, keys::UnlockedHardModeLevels, false, "HARD"},
    {CircuitList::HardRally, 121, keys::UnlockedHardRallyLevels, true, "HARD RALLY"},
}};

// Which column of a row a list reads: 0 easy, 1 medium, 2 hard.
std::size_t difficultyOf(CircuitList list) {
    return static_cast<std::size_t>(list) / 2;
}

// The first level of each list opens another list when won: (won level, key it opens).
struct ListOpening {
    int level;
    const char* key;
};
constexpr std::array<ListOpening, 4> kListOpenings{{
    {7, keys::UnlockedMediumModeLevels},
    {29, keys::UnlockedMediumModeRallyLevels},
    {55, keys::UnlockedHardModeLevels},
    {77, keys::UnlockedHardRallyLevels},
}};

// The car each of these levels unlocks when won (level 5 opens the flag named after level 6).
struct CarUnlock {
    int level;
    const char* key;
};
constexpr std::array<CarUnlock, 5> kCarUnlocks{{
    {5, keys::L6U},
    {10, keys::L10U},
    {14, keys::L14U},
    {18, keys::L18U},
    {21, keys::L21U},
}};

// The opponents' driving at the first and the last level of a list; the levels between move
// evenly from one to the other. On the road tracks the bends are gentle and the pace decides; on
// the lap circuits the cornering does. A harder list starts a little further along.
struct RivalRamp {
    RivalDriving first, last;
};
constexpr RivalRamp kRoadRivals{{2.8f, 0.5f}, {5.5f, 0.9f}};
constexpr RivalRamp kRallyRivals{{4.5f, 1.0f}, {6.5f, 1.0f}};
constexpr std::array<float, 3> kListHead{0.0f, 0.1f, 0.2f};  ///< easy, medium, hard: share of the ramp

}  // namespace

RivalDriving rivalDriving(int level) {
    const std::optional<CircuitList> list = listOfLevel(level);
    if (!list)
        return {};
    const RivalRamp& ramp = infoOf(*list).rally ? kRallyRivals : kRoadRivals;
    const float head = kListHead[difficultyOf(*list)];
    const float along = head + (1 - head) * static_cast<float>(placeInList(level) - 1) / (kLevelsPerList - 1);
    return {ramp.first.cornering + (ramp.last.cornering - ramp.first.cornering) * along,
            ramp.first.pace + (ramp.last.pace - ramp.first.pace) * along};
}

const std::array<CircuitListInfo, 6>& circuitLists() {
    return kLists;
}

std::optional<CircuitList> listOfLevel(int level) {
    if (level < 1 || level > kCircuitLevels)
        return std::nullopt;
    return kLists[static_cast<std::size_t>((level - 1) / kLevelsPerList)].list;
}

const CircuitListInfo& infoOf(CircuitList list) {
    return kLists[static_cast<std::size_t>(list)];
}

int placeInList(int level) {
    const std::optional<CircuitList> list = listOfLevel(level);
    return list ? level - infoOf(*list).firstLevel + 1 : 0;
}

std::optional<RaceParameters> shortTableValues(int level) {
    // Levels 1 and 3 differ from the full table here: track 1 with no opponents, and track 2.
    switch (level) {
        case 1:
            return RaceParameters{1, 0, 0, 120, 5500, 30};
        case 2:
            return RaceParameters{5, 0, 4, 120, 4500, 18};
        case 3:
            return RaceParameters{2, 0, 3, 120, 6000, 30};
        case 4:
            return RaceParameters{8, 0, 4, 130, 6000, 18};
        default:
            return std::nullopt;
    }
}

std::optional<RaceParameters> fullTableValues(int level) {
    const std::optional<CircuitList> list = listOfLevel(level);
    if (!list)
        return std::nullopt;
    const auto place = static_cast<std::size_t>(placeInList(level) - 1);
    const std::size_t column = difficultyOf(*list);
    if (infoOf(*list).rally) {
        const RallyRow& row = kRallyRows[place];
        const std::array<int, 3>& f = row.field[column];
        return RaceParameters{row.track, 0, f[0], f[1], f[2], std::nullopt};
    }
    const RoadRow& row = kRoadRows[place];
    const std::array<int, 3>& e = row.engines[column];
    return RaceParameters{row.track, row.reverse, row.opponents, e[0], e[1], e[2]};
}

std::optional<RaceParameters> easiestLevelOnTrack(int track) {
    for (int level = 1; level < infoOf(CircuitList::Medium).firstLevel; ++level)
        if (const std::optional<RaceParameters> values = fullTableValues(level);
            values && values->track == track)
            return values;
    return std::nullopt;
}

void storeRaceParameters(PrefStore& store, const RaceParameters& p) {
    store.setInt(keys::TrackNumber, p.track);
    store.setInt(keys::Reverse, p.reverse);
    store.setInt(keys::TotalOpponents, p.opponents);
    store.setInt(keys::MaxSpeed, p.maxSpeed);
    store.setInt(keys::MaxTourque, p.maxTorque);
    if (p.trafficSpeed)
        store.setInt(keys::AiMaxSpeed, *p.trafficSpeed);
}

void recordCircuitWin(PrefStore& store, int level) {
    for (const CarUnlock& unlock : kCarUnlocks)
        if (level == unlock.level)
            store.setInt(unlock.key, 1);
    for (const ListOpening& opening : kListOpenings)
        if (level == opening.level && store.getInt(opening.key) == 0)
            store.setInt(opening.key, 1);
    // The next level of the list, numbered within it; the last level of a list has none.
    const std::optional<CircuitList> list = listOfLevel(level);
    const int place = placeInList(level);
    if (!list || place >= kLevelsPerList)
        return;
    const char* key = infoOf(*list).unlockKey;
    const int next = place + 1;
    if (next > store.getInt(key))
        store.setInt(key, next);
}

}  // namespace tv
