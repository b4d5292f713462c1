// A traffic-racer level run headless, as scenario runs and tests run it: the real "Level1" at its
// busiest level (30 traffic cars, the ramp truck, three closed stretches), in simulated seconds
// per real second.
//
// Three workloads on the same scene, measured in the same run:
// - the level as it plays: the player's car driving down the middle lane into the traffic;
// - the level with the player's car held still above the road once the race has begun, every
//   level rule running (the controller and its HUD, the direction check, the trigger and collision
//   rules, the out-of-world check), once with the horn silent and once with it kept sounding, so
//   that the lane clearing casts its three rays every frame;
// - the same held car with those components switched off: the physics, the traffic drivers and the
//   car are all still there and do the same work, so the difference is what the level rules cost.
//   These run side by side, a frame of each in turn, timed in processor time.
// Printed at the end: the level's rate (wall time, what a scenario run takes) and the share of a
// frame the level rules take.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "bench_summary.hpp"
#include "level/CheckPlayerDirection.hpp"
#include "level/GameMangerScript.hpp"
#include "level/PLayerDestroye.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/surface/platform.hpp"
#include "player/Horn_script.hpp"
#include "player/NewRayCast.hpp"
#include "player/PlayerTrigger.hpp"
#include "player/PlayetCollision.hpp"
#include "scene_switches.hpp"
#include "scenes/level_keys.hpp"
#include "state/game_statics.hpp"
#include "state/pref_keys.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kLevelTarget = 300;       ///< simulated s per real s: a minute's level in 0.2 s
constexpr double kRulesShareTarget = 0.1;  ///< the level rules take at most a tenth of a frame
constexpr int kInterleavedFrames = 30000;  ///< of each workload, for the rules' share

struct Level {
    std::unique_ptr<tv::Engine> engine;
    tv::Horn_script* horn = nullptr;
    bool honking = true;  ///< keep the horn sounding, so the lane clearing casts its rays every frame

    Level(bool driving, bool rules) {
        tv::GameSetup setup;
        setup.dataDir = std::filesystem::temp_directory_path() / "torvanta-bench-level";
        std::filesystem::create_directories(setup.dataDir);
        std::filesystem::remove(setup.dataDir / "prefs.sqlite");
        engine = tv::createGameEngine(setup);
        engine->platform().store.setInt(tv::keys::OneWayLevels, 1);
        engine->statics<tv::GameStatics>().LevelNus = 3;
        engine->loadSceneNow("Level1");
        engine->platform().driving.hold(0.6f, 0, 0);
        for (int i = 0; i < 300; ++i)  // the countdown and the first seconds of driving
            engine->runFrame(kFrame);
        tv::Scene& scene = engine->scene();
        if (tv::GameObject* button = scene.find("HornButton"))
            horn = button->getComponent<tv::Horn_script>();
        if (!driving)
            holdCarStill(*engine);
        if (!rules)
            switchOffRules(scene);
    }

    static void holdCarStill(tv::Engine& engine) {
        engine.platform().driving.hold(0, 0, 0);
        auto* level = engine.scene().findObjectOfType<tv::GameMangerScript>();
        tv::GameObject* car = level ? level->CurrentPlayerVehicle.get() : nullptr;
        // Up above the road, where the traffic passes under it and touches nothing of it.
        if (auto* body = car ? car->getComponent<tv::Rigidbody>() : nullptr) {
            body->setUseGravity(false);
            body->setConstraints(tv::kFreezeAll);
            body->setVelocity(glm::vec3(0));
            body->teleport(car->transform().position() + glm::vec3(0, 30, 0), car->transform().rotation());
        }
    }
    static void switchOffRules(tv::Scene& scene) {
        tv::bench::switchOffAll(
            scene,
            tv::bench::Kinds<tv::GameMangerScript, tv::CheckPlayerDirection, tv::PlayerTrigger,
                             tv::PlayetCollision, tv::NewRayCast, tv::PLayerDestroye, tv::LevelKeys>{});
    }
    void frame() {
        if (honking && horn && !horn->horn)
            horn->HornOn();
        engine->runFrame(kFrame);
    }
};

void runLevel(benchmark::State& state, bool driving, bool rules) {
    Level level(driving, rules);
    for (auto _ : state)
        level.frame();
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_LevelAsItPlays(benchmark::State& state) {
    runLevel(state, true, true);
}
BENCHMARK(BM_LevelAsItPlays)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// The held car with and without the level rules, a frame of one then a frame of the other, so
/// that whatever else the machine does weighs on both alike. Processor nanoseconds a frame.
struct RulesCost {
    double honking = 0;  ///< the rules with the horn kept sounding
    double with = 0;     ///< the rules, the horn silent
    double without = 0;  ///< no rules
};
RulesCost measureRules(int frames) {
    Level honking(false, true), with(false, true), without(false, false);
    with.honking = false;
    RulesCost cost;
    for (int i = 0; i < frames; ++i) {
        const double t0 = tv::bench::threadCpuNs();
        honking.frame();
        const double t1 = tv::bench::threadCpuNs();
        with.frame();
        const double t2 = tv::bench::threadCpuNs();
        without.frame();
        const double t3 = tv::bench::threadCpuNs();
        cost.honking += t1 - t0;
        cost.with += t2 - t1;
        cost.without += t3 - t2;
    }
    cost.honking /= frames;
    cost.with /= frames;
    cost.without /= frames;
    return cost;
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

    const double playing = reporter.meanOf("BM_LevelAsItPlays");
    if (playing <= 0)
        return 0;
    const RulesCost cost = measureRules(kInterleavedFrames);
    const double with = cost.with, without = cost.without, honking = cost.honking;
    const double rate = 1e9 * kFrame / playing;
    const double share = (with - without) / with;
    std::printf("\nLevel1, level 3, headless, %s:\n", tv::bench::placement(cpu).c_str());
    std::printf(
        "  as it plays            %6.1f us a frame  %6.0f simulated s per real s   target >= %.0f   %s\n",
        playing / 1e3, rate, kLevelTarget, tv::bench::verdict(rate >= kLevelTarget));
    std::printf("  car held, rules on     %6.1f us of processor time a frame, %.1f with the horn sounding\n",
                with / 1e3, honking / 1e3);
    std::printf(
        "  car held, rules off    %6.1f us of processor time a frame  (the same work but the level's)\n",
        without / 1e3);
    std::printf("  the level rules' share %6.1f %% of a frame                 target <= %.0f %%   %s\n",
                100 * share, 100 * kRulesShareTarget, tv::bench::verdict(share <= kRulesShareTarget));
    const double horn = honking - with;
    std::printf("  the horn's lane clearing %5.2f us a frame while it sounds (three rays of %.0f units)\n",
                horn / 1e3, tv::NewRayCast::kReach);
    return 0;
}
