#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class Engine;

/// How the race audit drives.
struct RaceAuditOptions {
    /// The circuit garage's car the autopilot races; unset: the best car a player who has won
    /// every level before this one, list by list, would have unlocked.
    std::optional<int> car;
    float frameStep = 0.02f;  ///< seconds of game time per frame: one physics step each
    float giveUpAfter = 900;  ///< seconds of game time after which a race counts as unfinished
    uint32_t seed = 1;        ///< the run's random seed (the traffic's cars)
};

/// What became of one level's race.
struct RaceAuditRow {
    int level = 0;          ///< 1..144
    int track = 0;          ///< the track raced
    std::string trackName;  ///< its number and name
    bool reverse = false;   ///< the opposite direction
    int opponents = 0;
    int opponentSpeed = 0;   ///< km/h, "MaxSpeed"
    int opponentTorque = 0;  ///< "MaxTourque"
    int car = 0;             ///< the garage's car raced
    std::string outcome;     ///< "won", "lost", "unfinished", or "error"
    int position = 0;        ///< finishing place, 1 = first (0 when unfinished)
    float raceTime = 0;      ///< seconds from "GO" to the result
    int recoveries = 0;      ///< times a car (any car) was stuck and put back on the track
    double simulatedPerReal = 0;
    bool decided() const { return outcome == "won" || outcome == "lost"; }
};

/// The car a player who has won every level before `level`, list by list in the menu's order,
/// would have unlocked: car 0 until easy level 5 is won, car 5 from easy level 22 on.
int carUnlockedBefore(int level);

/// Races level `level` with the autopilot on `engine`, which must have the game's scenes and a
/// fresh store: the level's parameters as a level start stores them, the car, then the race
/// scene, run until its result. The engine can race again afterwards.
RaceAuditRow auditRace(Engine& engine, int level, const RaceAuditOptions& options);

/// The table the command line prints: one line per level (list, level, track, direction,
/// opponents and their engines, outcome, finishing position, race time) and a summary.
std::string formatRaceAudit(const std::vector<RaceAuditRow>& rows, const RaceAuditOptions& options);

/// The levels of "3,25-48,144": nullopt, with `problem` set, for anything else (a number outside
/// 1..144, a range the wrong way round).
std::optional<std::vector<int>> parseRaceLevels(const std::string& text, std::string& problem);

/// Races level `level` as auditRace does, on a fresh engine and store of its own, so that its row
/// does not depend on what was raced before it; the row's track name is filled in.
RaceAuditRow raceAlone(int level, const RaceAuditOptions& options);

/// Races `levels` with raceAlone over `jobs` processes (1: here, one after another), calling
/// `progress` with each row as it comes in; returns the rows in the order of `levels`, the same
/// whatever `jobs` is. A race whose process died comes back as an "error" row.
std::vector<RaceAuditRow> raceLevels(
    const std::vector<int>& levels, const RaceAuditOptions& options, int jobs,
    const std::function<void(const RaceAuditRow&, std::size_t done)>& progress);

/// `--audit-races`: races the 144 levels (or those of `only`, as parseRaceLevels reads it) over
/// `jobs` processes, shows progress on stderr, prints the table; exit code 0 when every race came
/// to a result, 1 when one did not, 2 for a bad `only`.
int runRaceAudit(const RaceAuditOptions& options, const std::string& only = "", int jobs = 1);

}  // namespace tv
