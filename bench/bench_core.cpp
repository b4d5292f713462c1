// Frame-loop costs of the engine core: many idle components, many pending delayed calls.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_summary.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;

/// A component with a frame hook that does almost nothing: the floor cost of taking part in a frame.
class IdleBehaviour : public tv::Behaviour<IdleBehaviour> {
  public:
    static constexpr const char* kTypeName = "IdleBehaviour";
    void update() override { benchmark::DoNotOptimize(ticks += 1); }
    int ticks = 0;
};

/// A component whose operation is called later by name.
class Sleeper : public tv::Behaviour<Sleeper> {
  public:
    static constexpr const char* kTypeName = "Sleeper";
    static void describe(tv::TypeBuilder<Sleeper>& t) { t.op("Wake", &Sleeper::Wake); }
    void Wake() { ++woken; }
    int woken = 0;
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    tv::Engine engine;
    engine.loadSceneNow("Bench", [&](tv::Scene& scene) {
        for (int64_t i = 0; i < state.range(0); ++i)
            scene.createObject("Idle").addComponent<IdleBehaviour>();
    });
    engine.runFrame(kFrame);  // starts
    for (auto _ : state)
        engine.runFrame(kFrame);
    state.counters["components"] = static_cast<double>(state.range(0));
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// A frame in which nothing is due, with many calls pending far in the future: the heap keeps the
// pass constant-time however many wait.
void BM_FrameWithPendingCalls(benchmark::State& state) {
    tv::Engine engine;
    Sleeper* sleeper = nullptr;
    engine.loadSceneNow(
        "Bench", [&](tv::Scene& scene) { sleeper = &scene.createObject("S").addComponent<Sleeper>(); });
    engine.runFrame(kFrame);
    for (int64_t i = 0; i < state.range(0); ++i)
        sleeper->invoke("Wake", 1e6f + static_cast<float>(i));
    for (auto _ : state)
        engine.runFrame(kFrame);
    state.counters["pending"] = static_cast<double>(engine.scheduler().pendingCount());
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Scheduling and running calls at a steady rate: one new call per frame per component, each due
// one second later, so about 60 x components calls are pending at any time.
void BM_CallChurn(benchmark::State& state) {
    tv::Engine engine;
    std::vector<Sleeper*> sleepers;
    engine.loadSceneNow("Bench", [&](tv::Scene& scene) {
        for (int64_t i = 0; i < state.range(0); ++i)
            sleepers.push_back(&scene.createObject("S").addComponent<Sleeper>());
    });
    engine.runFrame(kFrame);
    for (auto _ : state) {
        for (Sleeper* s : sleepers)
            s->invoke("Wake", 1.0f);
        engine.runFrame(kFrame);
    }
    state.counters["pending"] = static_cast<double>(engine.scheduler().pendingCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CallChurn)->Arg(1'000)->Unit(benchmark::kMicrosecond);

// Baseline for the idle frame: the same number of virtual calls in a plain vector, no engine.
void BM_BaselineVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<IdleBehaviour>> plain;
    tv::Engine engine;  // components need an engine to exist, but are not registered in a scene here
    for (int64_t i = 0; i < state.range(0); ++i)
        plain.push_back(std::make_unique<IdleBehaviour>());
    for (auto _ : state)
        for (auto& c : plain)
            static_cast<tv::Component*>(c.get())->update();
}
BENCHMARK(BM_BaselineVirtualCalls)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    tv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double idle = reporter.mean("BM_FrameWithIdleComponents/10000");
    const double bare = reporter.mean("BM_BaselineVirtualCalls/10000");
    const double pending = reporter.mean("BM_FrameWithPendingCalls/100000");
    std::printf("\nEngine core frame loop:\n");
    if (idle > 0 && bare > 0)
        std::printf(
            "  frame with 10,000 idle components  %8.1f us  (%.1f ns each; %.2fx the bare virtual calls)\n",
            idle / 1e3, idle / 1e4, idle / bare);
    if (pending > 0)
        std::printf("  frame with 100,000 pending calls   %8.3f us  (nothing due: the heap keeps it flat)\n",
                    pending / 1e3);
    return 0;
}
