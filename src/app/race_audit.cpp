#include "app/race_audit.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/autopilot_switch.hpp"
#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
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

bool shown(const Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}

// The player's place when the race is decided: on a lap circuit the opponents home before, on a
// road track first for a win and behind the winner otherwise.
int finishingPosition(const GamePlay& race, bool won) {
    if (isLapCircuit(race.SelectedTrackNo))
        return race.carNo + 1;
    if (won)
        return 1;
    const GameObject* car = race.CurrentPlayerVehicle.get();
    const CarPositioning* counter = car ? car->getComponent<CarPositioning>() : nullptr;
    const std::string rank = counter && counter->postionText ? counter->postionText->text() : "";
    return std::max(2, rank.empty() ? 2 : std::atoi(rank.c_str()));
}

}  // namespace

int carUnlockedBefore(int level) {
    // Every unlock comes from the easy list, which a player finishes before the others.
    const int wonUpTo = listOfLevel(level) == CircuitList::Easy ? level - 1 : kLevelsPerList;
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

    engine.random().reseed(options.seed);
    AutopilotSwitch::of(engine).setOn(engine, true);
    engine.setTimeScale(1);
    if (!engine.loadSceneNow(scenes::MyScene)) {
        row.outcome = "error";
        return row;
    }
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
    while (!shown(gp->LevelComplete) && !shown(gp->LevelFailed) &&
           engine.time().time - startTime < options.giveUpAfter)
        engine.runFrame(options.frameStep);
    const double real = std::chrono::duration<double>(Clock::now() - start).count();
    row.simulatedPerReal = real > 0 ? (engine.time().time - startTime) / real : 0;
    const bool won = shown(gp->LevelComplete);
    const bool lost = shown(gp->LevelFailed);
    row.outcome = won ? "won" : lost ? "lost" : "unfinished";
    // The stopwatch takes its time at the frame the result shows.
    engine.runFrame(options.frameStep);
    row.raceTime = watch->raced();
    if (won || lost)
        row.position = finishingPosition(*gp, won);
    return row;
}

std::string formatRaceAudit(const std::vector<RaceAuditRow>& rows, const RaceAuditOptions& options) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line,
                  "Race audit: the autopilot races each level with %s, frame step %.2f s, seed %u.\n\n",
                  options.car ? ("garage car " + std::to_string(*options.car)).c_str()
                              : "the best car unlocked by the levels before it",
                  static_cast<double>(options.frameStep), options.seed);
    out += line;
    out +=
        "list          level  track                      dir  opp  km/h  torque  car  outcome     pos  race "
        "s  sim s/s\n";
    int won = 0, lost = 0;
    const std::vector<CircuitCar>& cars = circuitGarage();
    for (const RaceAuditRow& r : rows) {
        const std::optional<CircuitList> list = listOfLevel(r.level);
        const std::string car = r.car >= 0 && r.car < static_cast<int>(cars.size())
                                    ? cars[static_cast<std::size_t>(r.car)].title
                                    : "?";
        std::snprintf(
            line, sizeof line, "%-12s  %5d  %-25s  %-3s  %3d  %4d  %6d  %-4s %-10s  %3s  %6.1f  %7.0f\n",
            list ? infoOf(*list).title : "?", list ? placeInList(r.level) : r.level, r.trackName.c_str(),
            r.reverse ? "rev" : "fwd", r.opponents, r.opponentSpeed, r.opponentTorque, car.c_str(),
            r.outcome.c_str(), r.position > 0 ? std::to_string(r.position).c_str() : "-",
            static_cast<double>(r.raceTime), r.simulatedPerReal);
        out += line;
        won += r.outcome == "won";
        lost += r.outcome == "lost";
    }
    const int undecided = static_cast<int>(rows.size()) - won - lost;
    std::snprintf(line, sizeof line, "\n%zu races: %d won, %d lost, %d without a result. %s\n", rows.size(),
                  won, lost, undecided,
                  undecided == 0 ? "Every race came to a result." : "NOT every race came to a result.");
    out += line;
    return out;
}

int runRaceAudit(const RaceAuditOptions& options) {
    TemporaryDataDir scratch;
    GameSetup setup;
    setup.dataDir = scratch.path();
    setup.seed = options.seed;
    setup.adsAvailable = false;
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    const TrackTable& tracks = circuitTrackTable(*engine);
    std::vector<RaceAuditRow> rows;
    for (int level = 1; level <= kCircuitLevels; ++level) {
        RaceAuditRow row = auditRace(*engine, level, options);
        row.trackName = std::to_string(row.track) + " " + tracks.track(row.track).name;
        std::fprintf(stderr, "race %d/%d: track %d%s, %s (%.0f s)\n", level, kCircuitLevels, row.track,
                     row.reverse ? " reversed" : "", row.outcome.c_str(), static_cast<double>(row.raceTime));
        rows.push_back(std::move(row));
    }
    std::fputs(formatRaceAudit(rows, options).c_str(), stdout);
    return std::all_of(rows.begin(), rows.end(), [](const RaceAuditRow& r) { return r.decided(); }) ? 0 : 1;
}

}  // namespace tv
