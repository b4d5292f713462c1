/*
 * Plays traffic levels to their end with the autopilot at the wheel and reports which ones it wins
 * and how narrowly. The targets, either the whole level table or a list from the command line, are
 * played one by one here or spread over child processes that send each row back as JSON. Every
 * level gets its own engine and data directory, so no stored score or setting passes from one to
 * the next. Results are read from the level controller's public state, then printed as a table,
 * and the exit code says whether all were completed.
 */
#include "app/level_audit.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "app/autopilot_switch.hpp"
#include "app/child_jobs.hpp"
#include "app/command_line.hpp"
#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "app/shipped_data.hpp"
#include "content/car_models.hpp"
#include "content/garage_lineup.hpp"
#include "level/GameMangerScript.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/road_guide.hpp"
#include "state/game_statics.hpp"
#include "state/level_scenes.hpp"
#include "state/pref_keys.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"

namespace tv {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the calling thread, seconds: what a level costs, however busy the machine is.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// How long each rival still needs to reach the finish, seconds, the least of them; none without rivals.
std::optional<float> leadOverRivals(Scene& scene, const GameMangerScript& gm) {
    const RoadGuide* road = scene.findObjectOfType<RoadGuide>();
    const GameObject* finish = scene.findWithTag(tags::Destination);
    if (!road || !finish || gm.AiScript.empty())
        return std::nullopt;
    const float finishS = road->locate(finish->transform().position()).s;
    std::optional<float> lead;
    for (const Ref<AICarStraightScript>& rival : gm.AiScript) {
        const AICarStraightScript* r = rival.get();
        if (!r)
            continue;
        const glm::vec3 at = r->transform().position();
        const float left = finishS - road->locate(at).s;
        const Rigidbody* body = r->getComponent<Rigidbody>();
        // Only the speed along the road counts, and it is held to at least 1 m/s so that a stopped
        // or reversing rival still gives a finite time: 300 m at 20 m/s is 15 s, 12 m at a
        // standstill 12 s. Past the finish the result is negative.
        const float speed =
            body ? std::max(glm::dot(body->velocity(), road->directionAt(road->locate(at).s)), 1.0f) : 1.0f;
        const float seconds = left / speed;
        lead = lead ? std::min(*lead, seconds) : seconds;
    }
    return lead;
}

bool rivalArrived(Scene& scene, const GameMangerScript& gm) {
    const std::optional<float> lead = leadOverRivals(scene, gm);
    // A rival doing 20 m/s counts as arrived from 4 m before the finish, and one beyond it has a
    // negative time, which passes too.
    return lead && *lead < 0.2f;
}

std::string failureCause(Scene& scene, const GameMangerScript& gm) {
    // The cause is worked out from the state left behind, and several may hold at once, so the
    // order decides: a run out of time is named before a rival's arrival, and that before spent
    // hits.
    if (gm.useTimer && gm.timer <= 0)
        return "time up";
    if (rivalArrived(scene, gm))
        return "rival first";
    if (gm.TotalHits <= 0)
        return "out of hits";
    return "crash or off the road";
}

// The keys and the number used for the mode must match fromJson; a margin that was not measured
// travels as null so that it is not read back as 0.
json toJson(const AuditRow& r) {
    return {{"mode", static_cast<int>(r.target.mode)},
            {"level", r.target.levelNus},
            {"outcome", r.outcome},
            {"cause", r.cause},
            {"time", r.gameTime},
            {"score", r.score},
            {"hitsUsed", r.hitsUsed},
            {"hitsGiven", r.hitsGiven},
            {"margin", r.margin ? json(*r.margin) : json(nullptr)},
            {"rate", r.simulatedPerReal},
            {"cpuRate", r.simulatedPerCpu},
            {"load", r.loadMilliseconds}};
}

AuditRow fromJson(const json& j) {
    AuditRow r;
    r.target = {static_cast<GameMode>(j.value("mode", 0)), j.value("level", 0)};
    // Missing keys take defaults, and the one for the outcome is "error", so an incomplete answer
    // does not pass as a win.
    r.outcome = j.value("outcome", "error");
    r.cause = j.value("cause", "");
    r.gameTime = j.value("time", 0.0f);
    r.score = j.value("score", 0);
    r.hitsUsed = j.value("hitsUsed", 0);
    r.hitsGiven = j.value("hitsGiven", 0);
    if (j.contains("margin") && j["margin"].is_number())
        r.margin = j["margin"].get<float>();
    r.simulatedPerReal = j.value("rate", 0.0);
    r.simulatedPerCpu = j.value("cpuRate", 0.0);
    r.loadMilliseconds = j.value("load", 0.0);
    return r;
}

// Plays the targets over `jobs` processes, each row sent back as JSON.
std::vector<AuditRow> runInChildren(const std::vector<AuditTarget>& targets, const AuditOptions& options,
                                    int jobs,
                                    const std::function<void(const AuditRow&, std::size_t)>& progress) {
    std::vector<AuditRow> rows(targets.size());
    std::size_t done = 0;
    const std::vector<bool> arrived = runForkedJobs(
        targets.size(), jobs, [&](std::size_t i) { return toJson(auditLevel(targets[i], options)); },
        [&](std::size_t i, const json& answer) {
            // Rows go in by target index, so their order is that of the targets however the
            // processes finish, while `done` counts in order of arrival.
            rows[i] = fromJson(answer);
            progress(rows[i], ++done);
        });
    // A level whose process died before it reported it is an error, not a pass.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!arrived[i]) {
            rows[i].target = targets[i];
            rows[i].outcome = "error";
            rows[i].cause = "its process ended before the level did";
            progress(rows[i], ++done);
        }
    return rows;
}

const char* modeTitle(GameMode mode) {
    switch (mode) {
        case GameMode::OneWay:
            return "one-way";
        case GameMode::TwoWay:
            return "two-way";
        case GameMode::TimeLeft:
            return "time-left";
        case GameMode::Race:
            return "race";
    }
    return "?";
}

// "Level1:3,RaceLevel1:4": levels by scene name and level number.
std::optional<std::vector<AuditTarget>> parseOnly(const std::string& text, const TrafficLevelTable& table,
                                                  std::string& problem) {
    std::vector<AuditTarget> targets;
    std::size_t from = 0;
    // The end of the text closes the last item as a comma would. In "Level1:3,RaceLevel1:4" the
    // first item ends at 8 and the next starts at 9; the second ends at 21, the length, and from =
    // 22 stops the loop.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        const std::size_t colon = item.find(':');
        const std::optional<GameMode> mode = modeOfLevelScene(item.substr(0, colon));
        // An item without a colon keeps -1, and atoi gives 0 for text that does not start with a
        // number; the table lookup then decides whether such a level exists.
        int level = -1;
        if (colon != std::string::npos)
            level = std::atoi(item.substr(colon + 1).c_str());
        if (!mode || !table.of(*mode).level(level)) {
            problem = "--only takes SCENE:LEVEL,... of the level scenes' levels (such as Level1:3), not '" +
                      item + "'";
            return std::nullopt;
        }
        targets.push_back({*mode, level});
        from = comma + 1;
    }
    return targets;
}

}  // namespace

AuditRow auditLevel(const AuditTarget& target, const AuditOptions& options) {
    AuditRow row;
    row.target = target;
    // Declared before the engine and so destroyed after it: the directory is there for as long as
    // the engine may write to it.
    TemporaryDataDir scratch;
    GameSetup setup;
    setup.dataDir = scratch.path();
    setup.adsAvailable = false;  // a time that runs out ends the level; no video answers for it
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    PrefStore& store = engine->platform().store;
    // The target mode's flag is set and the others are cleared. Mode, car and level number are
    // passed through the store and the statics before the load, because loadSceneNow is given only
    // the scene.
    for (const GameModeInfo& info : gameModes())
        store.setInt(info.flagKey, info.mode == target.mode ? 1 : 0);
    store.setInt(keys::SelectedVehicle, options.car);
    engine->statics<GameStatics>().LevelNus = target.levelNus;
    AutopilotSwitch::of(*engine).setOn(*engine, true);

    const Clock::time_point loadStart = Clock::now();
    engine->loadSceneNow(levelSceneOf(target.mode));
    // One frame without game time runs before the controller and the car are looked up, and it
    // counts as loading time.
    engine->runFrame(0);
    row.loadMilliseconds = secondsSince(loadStart) * 1000;
    Scene& scene = engine->scene();
    GameMangerScript* gm = scene.findObjectOfType<GameMangerScript>();
    VehicleController* car = gm ? gm->PlayerCarrrrr.get() : nullptr;
    if (!gm || !car) {
        row.outcome = "error";
        row.cause = "the level has no controller or no car";
        return row;
    }
    // The car is found only once the scene is loaded, so the cut is made here: a share of 0.5
    // turns a top speed of 200 into 100.
    car->maxSpeed *= std::clamp(options.carSpeedShare, 0.05f, 1.0f);
    row.hitsGiven = gm->TotalHits;

    const Clock::time_point driveStart = Clock::now();
    const double cpuStart = threadCpuSeconds();
    int lastHits = gm->TotalHits;
    std::optional<float> leastTime;
    const double startTime = engine->time().time;
    // Both flags are true while the level is undecided; one of them turning false marks its end.
    // giveUpAfter is compared with game time, so a slow machine does not cut a level short.
    while (gm->LevelCompleteCallOnce && gm->LevelFailedCallOnce &&
           engine->time().time < options.giveUpAfter) {
        engine->runFrame(options.frameStep);
        // Drops are added up frame by frame, so hits won back do not hide hits lost: 5, 3, 4, 3
        // counts as 3 used, not 2.
        if (gm->TotalHits < lastHits)
            row.hitsUsed += lastHits - gm->TotalHits;
        lastHits = gm->TotalHits;
        // The flags are checked again because the frame just run may have ended the level; the
        // timer is then no longer sampled.
        if (gm->useTimer && gm->StartTimer && gm->LevelCompleteCallOnce && gm->LevelFailedCallOnce)
            leastTime = leastTime ? std::min(*leastTime, gm->timer) : gm->timer;
    }
    const double driven = secondsSince(driveStart);
    row.gameTime = static_cast<float>(engine->time().time);
    row.simulatedPerReal = driven > 0 ? (engine->time().time - startTime) / driven : 0;
    const double cpu = threadCpuSeconds() - cpuStart;
    row.simulatedPerCpu = cpu > 0 ? (engine->time().time - startTime) / cpu : 0;
    // Completion is tested first, so it wins should both flags have dropped.
    if (!gm->LevelCompleteCallOnce) {
        row.outcome = "completed";
        row.score = store.getInt(keys::GameScore);
        // With a timer the margin is the least time seen left on it; otherwise it is the lead over
        // the rival closest to arriving at this moment, empty in a level without rivals.
        row.margin = gm->useTimer ? leastTime : leadOverRivals(scene, *gm);
    } else if (!gm->LevelFailedCallOnce) {
        row.outcome = "failed";
        row.cause = failureCause(scene, *gm);
        row.margin = gm->useTimer ? leastTime : std::nullopt;
    } else {
        row.outcome = "unfinished";
        row.cause = "still driving after " + std::to_string(static_cast<int>(options.giveUpAfter)) + " s";
    }
    return row;
}

std::vector<AuditTarget> everyLevel() {
    const TrafficLevelTable table = shippedTrafficLevels(assetsDir()).table;
    std::vector<AuditTarget> targets;
    for (const GameModeInfo& info : gameModes())
        for (const TrafficLevelSpec& level : table.of(info.mode).levels)
            targets.push_back({info.mode, level.levelNus});
    return targets;
}

std::vector<AuditRow> runAudit(const std::vector<AuditTarget>& targets, const AuditOptions& options, int jobs,
                               const std::function<void(const AuditRow&, std::size_t done)>& progress) {
    // The upper bound is at least 1, since std::clamp needs its bounds in order even for an empty
    // list. Eight jobs for three targets become three.
    jobs = std::clamp(jobs, 1, static_cast<int>(std::max<std::size_t>(targets.size(), 1)));
    // A single job plays in this process, where a level that crashes ends the whole audit instead
    // of becoming an error row.
    if (jobs > 1)
        return runInChildren(targets, options, jobs, progress);
    std::vector<AuditRow> rows;
    for (const AuditTarget& target : targets) {
        rows.push_back(auditLevel(target, options));
        progress(rows.back(), rows.size());
    }
    return rows;
}

std::string formatAudit(const std::vector<AuditRow>& rows, const AuditOptions& options,
                        const std::string& carName) {
    std::string out;
    char line[256];
    std::snprintf(
        line, sizeof line, "Level audit: the autopilot in the %s%s, frame step %.2f s, no adverts.\n\n",
        carName.c_str(),
        options.carSpeedShare < 1
            ? (" held to " + std::to_string(static_cast<int>(std::round(options.carSpeedShare * 100))) +
               " % of its top speed")
                  .c_str()
            : "",
        static_cast<double>(options.frameStep));
    out += line;
    out += "mode       level  outcome     time s  score  hits   margin s  sim s/s  load ms\n";
    int won = 0;
    for (const AuditRow& r : rows) {
        const std::string margin = r.margin ? [&] {
            char m[32];
            std::snprintf(m, sizeof m, "%.1f", static_cast<double>(*r.margin));
            return std::string(m);
        }()
                                            : std::string("-");
        const std::string hits = std::to_string(r.hitsUsed) + "/" + std::to_string(r.hitsGiven);
        std::snprintf(line, sizeof line, "%-10s %5d  %-10s %7.1f  %5d  %-5s %9s  %7.0f  %7.1f%s%s\n",
                      modeTitle(r.target.mode), r.target.levelNus, r.outcome.c_str(),
                      static_cast<double>(r.gameTime), r.score, hits.c_str(), margin.c_str(),
                      r.simulatedPerReal, r.loadMilliseconds, r.cause.empty() ? "" : "  ", r.cause.c_str());
        out += line;
        won += r.completed();
    }
    std::snprintf(
        line, sizeof line, "\n%zu levels, %d completed. %s\n", rows.size(), won,
        won == static_cast<int>(rows.size()) ? "Every level can be won." : "NOT every level was won.");
    out += line;
    return out;
}

int runLevelAudit(const AppOptions& app) {
    AuditOptions options;
    options.car = app.auditCar;
    options.carSpeedShare = app.carSpeedShare;
    options.frameStep = app.frameStep;
    std::vector<AuditTarget> targets = everyLevel();
    if (app.auditOnly) {
        std::string problem;
        const std::optional<std::vector<AuditTarget>> only =
            parseOnly(*app.auditOnly, shippedTrafficLevels(assetsDir()).table, problem);
        if (!only) {
            std::fprintf(stderr, "torvanta: %s\n", problem.c_str());
            return 2;
        }
        targets = *only;
    }
    const GarageLineup garage = loadGarageLineup(assetsDir() / "garage.json").lineup;
    // Checked before any level is played, as the car's title is looked up by this index only after
    // the whole audit.
    if (options.car < 0 || options.car >= static_cast<int>(garage.cars.size())) {
        std::fprintf(stderr, "torvanta: --car takes a car of the garage, 0 to %zu\n", garage.cars.size() - 1);
        return 2;
    }
    const std::vector<AuditRow> rows =
        runAudit(targets, options, app.jobs, [&targets](const AuditRow& row, std::size_t done) {
            // Progress goes to stderr, so that it does not mix with the finished table on stdout.
            std::fprintf(stderr, "audit %zu/%zu: %s level %d %s (%.0f s)\n", done, targets.size(),
                         levelSceneOf(row.target.mode), row.target.levelNus, row.outcome.c_str(),
                         static_cast<double>(row.gameTime));
        });
    const GarageCar& car = garage.cars[static_cast<std::size_t>(options.car)];
    std::fputs(formatAudit(rows, options, car.title + " (" + car.model->name + ")").c_str(), stdout);
    return std::all_of(rows.begin(), rows.end(), [](const AuditRow& r) { return r.completed(); }) ? 0 : 1;
}

}  // namespace tv
