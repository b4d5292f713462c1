/*
 * Races circuit levels with the autopilot and reports how they ended. runRaceAudit picks the level
 * numbers and hands them to raceLevels, which runs raceAlone on them, either in this process or
 * through runForkedJobs. raceAlone sets up a temporary data directory and an engine, and auditRace
 * then fills the store, loads the race scene and steps frames until a result panel shows or the
 * time is up. Between processes a row travels as JSON, so toJson and fromJson have to agree on
 * their keys.
 */
#include "app/race_audit.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "app/autopilot_switch.hpp"
#include "app/child_jobs.hpp"
#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "circuit/RaceCarRecovery.hpp"
#include "circuit/circuit_garage.hpp"
#include "circuit/circuit_levels.hpp"
#include "circuit/race_track.hpp"
#include "platform/core/engine.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "scenes/circuit_cars.hpp"
#include "scenes/circuit_race_view.hpp"
#include "scenes/circuit_track_table.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::json;

// An empty reference counts as not shown, so the race loop can test both panels directly.
bool shown(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// The player's place when the race is decided: on a lap circuit one behind each opponent home
// before (an opponent that drives on reports again each lap: counted once), on a road track first
// for a win and behind the winner otherwise.
int finishingPosition(const GamePlay& race, bool won) {
    // The set counts cars, not slots: if three slots hold opponents A, B and A again, its size is
    // 2 and a beaten player is third.
    if (isLapCircuit(race.SelectedTrackNo)) {
        std::set<const GameObject*> ahead;
        for (const Ref<GameObject>& slot : race.Carpositions)
            if (const GameObject* car = slot.get(); car && car != race.CurrentPlayerVehicle.get())
                ahead.insert(car);
        return won ? 1 : static_cast<int>(ahead.size()) + 1;
    }
    if (won)
        return 1;
    const GameObject* car = race.CurrentPlayerVehicle.get();
    const CarPositioning* counter = car ? car->getComponent<CarPositioning>() : nullptr;
    const std::string rank = counter && counter->postionText ? counter->postionText->text() : "";
    // A loser whose rank text reads "4" is fourth. The floor of 2 keeps a lost race from being
    // reported as first, and a missing label or a text atoi can't read also gives 2.
    return std::max(2, rank.empty() ? 2 : std::atoi(rank.c_str()));
}

}  // namespace

int carUnlockedBefore(int level) {
    // Every unlock comes from the easy list, which a player finishes before the others.
    const int wonUpTo = listOfLevel(level) == CircuitList::Easy ? level - 1 : kLevelsPerList;
    // For easy level 8 wonUpTo is 7, so cars with an unlocking level up to 7 qualify. The last one
    // that does is kept, so the "best" car is the one with the highest index; car 0 is the
    // fallback.
    int car = 0;
    for (int c = 1; c < kCircuitGarageCars; ++c)
        if (unlockingLevel(c) <= wonUpTo)
            car = c;
    return car;
}

RaceAuditRow auditRace(Engine& engine, int level, const RaceAuditOptions& options) {
    RaceAuditRow row;
    row.level = level;
    row.car = options.car.value_or(carUnlockedBefore(level));
    PrefStore& store = engine.platform().store;
    const std::optional<RaceParameters> race = fullTableValues(level);
    if (!race) {
        row.outcome = "error";
        return row;
    }
    // These writes do the work of a level start, so they come before the scene is loaded.
    storeRaceParameters(store, *race);
    store.setInt(keys::CurrentLevel, level);
    store.setInt(keys::SelectedVehicle, row.car);
    if (const char* flag = carUnlockKey(row.car))
        store.setInt(flag, 1);
    row.track = race->track;
    row.reverse = race->reverse == 1;
    row.opponents = race->opponents;
    row.opponentSpeed = race->maxSpeed;
    row.opponentTorque = race->maxTorque;

    // Reseeding before the load makes random draws during scene building repeat too, even on an
    // engine that has raced before.
    engine.random().reseed(options.seed);
    AutopilotSwitch::of(engine).setOn(engine, true);
    engine.setTimeScale(1);
    if (!engine.loadSceneNow(scenes::MyScene)) {
        row.outcome = "error";
        return row;
    }
    // The clocks are read after this zero-length frame, so loading counts neither towards
    // giveUpAfter nor towards simulatedPerReal.
    engine.runFrame(0);
    Scene& scene = engine.scene();
    GamePlay* gp = scene.findObjectOfType<GamePlay>();
    RaceStopwatch* watch = scene.findObjectOfType<RaceStopwatch>();
    if (!gp || !watch) {
        row.outcome = "error";
        return row;
    }
    const Clock::time_point start = Clock::now();
    const double startTime = engine.time().time;
    // The limit is in game time, not real time: at the defaults, 900 s in steps of 0.02 s is about
    // 45,000 frames.
    while (!shown(gp->LevelComplete) && !shown(gp->LevelFailed) &&
           engine.time().time - startTime < options.giveUpAfter)
        engine.runFrame(options.frameStep);
    const double real = std::chrono::duration<double>(Clock::now() - start).count();
    row.simulatedPerReal = real > 0 ? (engine.time().time - startTime) / real : 0;
    // Both flags are read before the extra frame below, so that frame can't change the outcome.
    const bool won = shown(gp->LevelComplete);
    const bool lost = shown(gp->LevelFailed);
    row.outcome = won ? "won" : lost ? "lost" : "unfinished";
    // The stopwatch takes its time at the frame the result shows.
    engine.runFrame(options.frameStep);
    row.raceTime = watch->raced();
    if (won || lost)
        row.position = finishingPosition(*gp, won);
    for (const RaceCarRecovery* recovery : scene.findObjectsOfType<RaceCarRecovery>())
        row.recoveries += recovery->recoveries();
    return row;
}

std::string formatRaceAudit(const std::vector<RaceAuditRow>& rows, const RaceAuditOptions& options) {
    std::string out;
    char line[256];
    // The temporary from std::to_string lives until the snprintf call ends, so its c_str() stays
    // valid.
    std::snprintf(line, sizeof line,
                  "Race audit: the autopilot races each level with %s, frame step %.2f s, seed %u.\n\n",
                  options.car ? ("garage car " + std::to_string(*options.car)).c_str()
                              : "the best car unlocked by the levels before it",
                  static_cast<double>(options.frameStep), options.seed);
    out += line;
    // These column widths are matched by hand to the format string in the loop; change both
    // together.
    out +=
        "list          level  track                      dir  opp  km/h  torque  car  outcome     pos  race "
        "s  stuck  sim s/s\n";
    int won = 0, lost = 0, recoveries = 0;
    const std::vector<CircuitCar>& cars = circuitGarage();
    for (const RaceAuditRow& r : rows) {
        // A level outside the lists prints "?" and its raw number instead of its place in a list.
        const std::optional<CircuitList> list = listOfLevel(r.level);
        const std::string car = r.car >= 0 && r.car < static_cast<int>(cars.size())
                                    ? cars[static_cast<std::size_t>(r.car)].title
                                    : "?";
        std::snprintf(
            line, sizeof line, "%-12s  %5d  %-25s  %-3s  %3d  %4d  %6d  %-4s %-10s  %3s  %6.1f  %5d  %7.0f\n",
            list ? infoOf(*list).title : "?", list ? placeInList(r.level) : r.level, r.trackName.c_str(),
            r.reverse ? "rev" : "fwd", r.opponents, r.opponentSpeed, r.opponentTorque, car.c_str(),
            r.outcome.c_str(), r.position > 0 ? std::to_string(r.position).c_str() : "-",
            static_cast<double>(r.raceTime), r.recoveries, r.simulatedPerReal);
        out += line;
        won += r.outcome == "won";
        lost += r.outcome == "lost";
        recoveries += r.recoveries;
    }
    // Covers "unfinished" and "error" alike: 144 rows with 120 won and 20 lost leave 4.
    const int undecided = static_cast<int>(rows.size()) - won - lost;
    std::snprintf(line, sizeof line,
                  "\n%zu races: %d won, %d lost, %d without a result. %s Stuck cars put back on the track: "
                  "%d.\n",
                  rows.size(), won, lost, undecided,
                  undecided == 0 ? "Every race came to a result." : "NOT every race came to a result.",
                  recoveries);
    out += line;
    return out;
}

// For "3,25-48" the first pass adds 3 and consumes the comma, and the second adds 25 to 48, making
// 25 levels. Order and duplicates stay as typed, so "5,5" races level 5 twice. Spaces are refused.
std::optional<std::vector<int>> parseRaceLevels(const std::string& text, std::string& problem) {
    std::vector<int> levels;
    std::size_t at = 0;
    // Moves i past the digits it reads. Reading stops once value exceeds kCircuitLevels, so a long
    // number can't overflow: "99999" stops at 999 and is refused.
    const auto number = [&](std::size_t& i, int& out) {
        const std::size_t start = i;
        long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) &&
               value <= kCircuitLevels)
            value = value * 10 + (text[i++] - '0');
        out = static_cast<int>(value);
        return i > start && value >= 1 && value <= kCircuitLevels;
    };
    while (at < text.size()) {
        int first = 0, last = 0;
        if (!number(at, first)) {
            problem = "--only takes levels from 1 to 144, such as 3,25-48";
            return std::nullopt;
        }
        last = first;
        // ++at steps over the dash and passes at itself by reference, so number leaves it behind
        // the second number. Without a dash, last equals first and one level is added.
        if (at < text.size() && text[at] == '-' && (!number(++at, last) || last < first)) {
            problem = "--only takes ranges as FIRST-LAST with FIRST no higher than LAST, from 1 to 144";
            return std::nullopt;
        }
        for (int level = first; level <= last; ++level)
            levels.push_back(level);
        if (at < text.size() && text[at++] != ',') {
            problem = "--only separates levels with commas, such as 3,25-48";
            return std::nullopt;
        }
    }
    if (levels.empty()) {
        problem = "--only needs at least one level";
        return std::nullopt;
    }
    return levels;
}

RaceAuditRow raceAlone(int level, const RaceAuditOptions& options) {
    // Declared before the engine and so destroyed after it, which keeps the data directory's owner
    // alive as long as the engine.
    TemporaryDataDir scratch;
    GameSetup setup;
    setup.dataDir = scratch.path();
    setup.seed = options.seed;
    setup.adsAvailable = false;
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    RaceAuditRow row = auditRace(*engine, level, options);
    row.trackName = std::to_string(row.track) + " " + circuitTrackTable(*engine).track(row.track).name;
    return row;
}

namespace {

// A field added to RaceAuditRow must be added here and in fromJson, or it falls back to its
// default when jobs is above 1 while a run in one process keeps it.
json toJson(const RaceAuditRow& r) {
    return {{"level", r.level},
            {"track", r.track},
            {"trackName", r.trackName},
            {"reverse", r.reverse},
            {"opponents", r.opponents},
            {"opponentSpeed", r.opponentSpeed},
            {"opponentTorque", r.opponentTorque},
            {"car", r.car},
            {"outcome", r.outcome},
            {"position", r.position},
            {"raceTime", r.raceTime},
            {"recoveries", r.recoveries},
            {"rate", r.simulatedPerReal}};
}

// A missing outcome reads as "error", so an incomplete answer can't pass for a decided race. The
// type of each default also sets the type read.
RaceAuditRow fromJson(const json& j) {
    RaceAuditRow r;
    r.level = j.value("level", 0);
    r.track = j.value("track", 0);
    r.trackName = j.value("trackName", "");
    r.reverse = j.value("reverse", false);
    r.opponents = j.value("opponents", 0);
    r.opponentSpeed = j.value("opponentSpeed", 0);
    r.opponentTorque = j.value("opponentTorque", 0);
    r.car = j.value("car", 0);
    r.outcome = j.value("outcome", "error");
    r.position = j.value("position", 0);
    r.raceTime = j.value("raceTime", 0.0f);
    r.recoveries = j.value("recoveries", 0);
    r.simulatedPerReal = j.value("rate", 0.0);
    return r;
}

}  // namespace

std::vector<RaceAuditRow> raceLevels(const std::vector<int>& levels, const RaceAuditOptions& options,
                                     int jobs,
                                     const std::function<void(const RaceAuditRow&, std::size_t)>& progress) {
    std::vector<RaceAuditRow> rows(levels.size());
    std::size_t done = 0;
    // Rows may arrive in any order: if the third level reports first, it lands in rows[2] and
    // progress gets a count of 1.
    const auto arrive = [&](std::size_t i, RaceAuditRow row) {
        rows[i] = std::move(row);
        progress(rows[i], ++done);
    };
    if (jobs <= 1) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            arrive(i, raceAlone(levels[i], options));
        return rows;
    }
    // The first callable races and returns the row as JSON; the second turns that answer back into
    // a row and stores it.
    const std::vector<bool> arrived = runForkedJobs(
        levels.size(), jobs, [&](std::size_t i) { return toJson(raceAlone(levels[i], options)); },
        [&](std::size_t i, const json& answer) { arrive(i, fromJson(answer)); });
    // A race whose process died before it reported is an error, not a result.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!arrived[i]) {
            // Passing through arrive lets the progress count still reach levels.size().
            RaceAuditRow lost;
            lost.level = levels[i];
            lost.outcome = "error";
            arrive(i, std::move(lost));
        }
    return rows;
}

int runRaceAudit(const RaceAuditOptions& options, const std::string& only, int jobs) {
    std::vector<int> levels;
    if (only.empty()) {
        for (int level = 1; level <= kCircuitLevels; ++level)
            levels.push_back(level);
    } else {
        std::string problem;
        const std::optional<std::vector<int>> chosen = parseRaceLevels(only, problem);
        if (!chosen) {
            std::fprintf(stderr, "torvanta: %s\n", problem.c_str());
            return 2;
        }
        levels = *chosen;
    }
    const std::vector<RaceAuditRow> rows =
        raceLevels(levels, options, jobs, [&levels](const RaceAuditRow& row, std::size_t done) {
            std::fprintf(stderr, "race %zu/%zu: level %d, track %d%s, %s (%.0f s)\n", done, levels.size(),
                         row.level, row.track, row.reverse ? " reversed" : "", row.outcome.c_str(),
                         static_cast<double>(row.raceTime));
        });
    std::fputs(formatRaceAudit(rows, options).c_str(), stdout);
    // A lost race is still a result and keeps the exit code at 0; "unfinished" and "error" rows
    // make it 1.
    return std::all_of(rows.begin(), rows.end(), [](const RaceAuditRow& r) { return r.decided(); }) ? 0 : 1;
}

}  // namespace tv
