// The four traffic-racer level scenes headless: how long a level takes to load, and how fast a
// level plays when nobody watches (scenario runs, the level audit, replays of bug reports).
//
// - Loading: each mode's level scene at its last, busiest level, built from the level table and
//   run through its first frame, as Restart and Next load it. Baseline: the same engine loading the
//   main menu, the lightest scene a player loads, so the ratio is what the level content costs.
// - Playing: every level of every mode driven to its end by the autopilot, on the frame step the
//   audit uses (0.02 s, one physics step a frame), game seconds per second of the processor time
//   it drives for (the machine may be busy with other work; the wall clock's figure is shown too).
//   The figure of a mode is its slowest level, since every level has to keep the pace. A level
//   plays for a fraction of a second, so one burst of other work on a shared machine would decide
//   the figure: each level is played kRunsPerLevel times (same level, same seed, same work), in
//   rounds over all the mode's levels, and its best processor-time rate is kept. The overall
//   figure is all game time over all processor time of every run.
// Targets: a load under 200 ms, a level at 500 or more simulated seconds per second of one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "app/level_audit.hpp"
#include "bench_summary.hpp"
#include "platform/core/engine.hpp"
#include "platform/surface/platform.hpp"
#include "state/game_mode.hpp"
#include "state/game_statics.hpp"
#include "state/level_scenes.hpp"
#include "state/scene_names.hpp"

namespace {

constexpr double kLoadTargetMs = 200;
constexpr double kRunTarget = 500;  ///< simulated s per real s
constexpr int kRunsPerLevel = 3;    ///< plays of each level; the best processor-time rate counts
constexpr const char* kModeNames[] = {"one-way", "two-way", "time-left", "race"};

/// The last level of `mode` in the shipped table.
int lastLevelOf(tv::GameMode mode) {
    int last = 0;
    for (const tv::AuditTarget& t : tv::everyLevel())
        if (t.mode == mode)
            last = std::max(last, t.levelNus);
    return last;
}

/// An engine on a fresh store with `mode` chosen and `levelNus` handed to the next scene.
std::unique_ptr<tv::Engine> engineFor(tv::GameMode mode, int levelNus) {
    tv::GameSetup setup;
    setup.dataDir = std::filesystem::temp_directory_path() / "torvanta-bench-level-scenes";
    std::filesystem::create_directories(setup.dataDir);
    std::filesystem::remove(setup.dataDir / "prefs.sqlite");
    setup.adsAvailable = false;
    std::unique_ptr<tv::Engine> engine = tv::createGameEngine(setup);
    for (const tv::GameModeInfo& info : tv::gameModes())
        engine->platform().store.setInt(info.flagKey, info.mode == mode ? 1 : 0);
    engine->statics<tv::GameStatics>().LevelNus = levelNus;
    return engine;
}

void loadEachIteration(benchmark::State& state, tv::Engine& engine, const char* scene) {
    for (auto _ : state) {
        engine.loadSceneNow(scene);
        engine.runFrame(0);
    }
}

void BM_LoadLevelScene(benchmark::State& state) {
    const auto mode = static_cast<tv::GameMode>(state.range(0));
    const int level = lastLevelOf(mode);
    std::unique_ptr<tv::Engine> engine = engineFor(mode, level);
    state.SetLabel(std::string(tv::levelSceneOf(mode)) + " level " + std::to_string(level));
    loadEachIteration(state, *engine, tv::levelSceneOf(mode));
}
BENCHMARK(BM_LoadLevelScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadMenuScene(benchmark::State& state) {
    std::unique_ptr<tv::Engine> engine = engineFor(tv::GameMode::OneWay, 1);
    loadEachIteration(state, *engine, tv::scenes::MainMenuScene);
}
BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// Every level of `mode` played by the autopilot: the slowest and the overall pace.
struct ModePace {
    int levels = 0;
    int slowestLevel = 0;
    double slowest = 0;        ///< simulated s per s of one core's processor time, the slowest level
    double slowestByWall = 0;  ///< simulated s per s of the wall clock, the slowest level
    double overall = 0;        ///< all the mode's game time over all its processor time
    double worstLoadMs = 0;
    bool deterministic = true;  ///< every run of a level played the same game time to the same end
};

/// Folds `row`, a further run of the level `best` holds, into `best`: the better processor-time
/// and wall-clock rates, the slower load. False when the run ended differently from the first
/// (the same seed must play the same level to the same end at the same game time).
bool foldRun(tv::AuditRow& best, const tv::AuditRow& row) {
    best.simulatedPerCpu = std::max(best.simulatedPerCpu, row.simulatedPerCpu);
    best.simulatedPerReal = std::max(best.simulatedPerReal, row.simulatedPerReal);
    best.loadMilliseconds = std::max(best.loadMilliseconds, row.loadMilliseconds);
    return row.gameTime == best.gameTime && row.outcome == best.outcome;
}

ModePace playEveryLevel(tv::GameMode mode) {
    std::vector<tv::AuditTarget> targets;
    for (const tv::AuditTarget& target : tv::everyLevel())
        if (target.mode == mode)
            targets.push_back(target);
    // Round after round over all the mode's levels rather than one level three times in a row,
    // so that a burst of other work on the machine spoils one run of a level, not all of them.
    ModePace pace;
    double game = 0, cpu = 0;
    std::vector<tv::AuditRow> best(targets.size());
    for (int run = 0; run < kRunsPerLevel; ++run)
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const tv::AuditRow row = tv::auditLevel(targets[i], {});
            game += row.gameTime;
            cpu += row.simulatedPerCpu > 0 ? row.gameTime / row.simulatedPerCpu : 0;
            if (run == 0)
                best[i] = row;
            else if (!foldRun(best[i], row))
                pace.deterministic = false;
        }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const tv::AuditRow& row = best[i];
        ++pace.levels;
        if (pace.levels == 1 || row.simulatedPerCpu < pace.slowest) {
            pace.slowest = row.simulatedPerCpu;
            pace.slowestLevel = targets[i].levelNus;
        }
        pace.slowestByWall =
            pace.levels == 1 ? row.simulatedPerReal : std::min(pace.slowestByWall, row.simulatedPerReal);
        pace.worstLoadMs = std::max(pace.worstLoadMs, row.loadMilliseconds);
    }
    pace.overall = cpu > 0 ? game / cpu : 0;
    return pace;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int cpu = tv::bench::pinToOneCore();
    tv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double menuMs = reporter.meanOf("BM_LoadMenuScene") / 1e6;
    std::printf("\nLevel scenes headless, %s:\n",
                cpu >= 0 ? ("pinned to processor " + std::to_string(cpu)).c_str() : "NOT pinned to one core");
    std::printf("  the main menu loads in %.2f ms (the baseline)\n", menuMs);
    for (int m = 0; m < 4; ++m) {
        const double ms = reporter.meanOf("BM_LoadLevelScene/" + std::to_string(m)) / 1e6;
        if (ms <= 0)
            continue;
        std::printf("  load %-9s level %2d %7.2f ms  %5.1fx the menu   target < %.0f ms   %s\n",
                    kModeNames[m], lastLevelOf(static_cast<tv::GameMode>(m)), ms,
                    menuMs > 0 ? ms / menuMs : 0, kLoadTargetMs, tv::bench::verdict(ms < kLoadTargetMs));
    }
    std::printf(
        "  each level played %d times in rounds (same seed, same work), its best processor-time rate kept\n",
        kRunsPerLevel);
    for (int m = 0; m < 4; ++m) {
        const ModePace pace = playEveryLevel(static_cast<tv::GameMode>(m));
        std::printf(
            "  play %-9s %2d levels: slowest (level %2d) %5.0f, overall %5.0f simulated s per s of one core "
            "(slowest %.0f by the wall clock), loads up to %.1f ms   target >= %.0f   %s\n",
            kModeNames[m], pace.levels, pace.slowestLevel, pace.slowest, pace.overall, pace.slowestByWall,
            pace.worstLoadMs, kRunTarget, tv::bench::verdict(pace.slowest >= kRunTarget));
        if (!pace.deterministic)
            std::printf("  play %-9s NOT deterministic: a level's runs ended differently\n", kModeNames[m]);
    }
    return 0;
}
