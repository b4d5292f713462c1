// What the menus' motion costs a frame: the real menu scenes of the traffic racer and of the circuit
// race run headless, once with their dressing (sliding panels, the spinning wheels, the turbines and
// the turning sign, the orbit cameras, the showroom's row) and once with those components switched
// off. Everything else (the menu manager, the interface's layout and presses, the garage's turntable)
// does the same work in both, so the difference is the dressing. The two run side by side, a frame of
// each in turn, timed in processor time, on the main panel and with the lineup hall open.
//
// The target is the dressing's share of a 60-frames-a-second frame, the time a window has to draw
// one: the headless menu itself takes only microseconds a frame, so its share of that says little.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_setup.hpp"
#include "bench_summary.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/type_info.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/button.hpp"
#include "presentation/CarRotate.hpp"
#include "presentation/GarageOrbitCamera.hpp"
#include "presentation/RoateObject.hpp"
#include "presentation/Rotate.hpp"
#include "presentation/SetScrollSpeed.hpp"
#include "presentation/ShowroomOrbitCamera.hpp"
#include "presentation/UIWheelRotation.hpp"
#include "presentation/UI_SlideIn.hpp"
#include "scene_switches.hpp"

namespace {

// The components that make up a menu's dressing.
using Dressing =
    tv::bench::Kinds<tv::UI_SlideIn, tv::UIWheelRotation, tv::RoateObject, tv::Rotate, tv::SetScrollSpeed,
                     tv::CarRotate, tv::GarageOrbitCamera, tv::ShowroomOrbitCamera>;

constexpr float kFrame = 1.0f / 60;
constexpr double kFrameBudgetNs = 1e9 / 60;  ///< a window's frame at 60 frames a second
constexpr double kShareTarget = 0.01;        ///< the dressing takes at most 1 % of that
constexpr int kInterleavedFrames = 20000;    ///< of each workload

/// A menu scene and the buttons that open its lineup hall.
struct MenuScene {
    const char* name;
    const char* garageButton;
    const char* lineupButton;
};
constexpr MenuScene kTrafficMenu{"MainMenuScene", "MenuCanvas/MainPanel/GarageButton",
                                 "MenuCanvas/Garage/LineupButton"};
constexpr MenuScene kCircuitMenu{"MenuLive", "LiveCanvas/MainPanel/GarageButton",
                                 "LiveCanvas/GaragePanel/LineupButton"};

struct Menu {
    std::unique_ptr<tv::Engine> engine;

    Menu(const MenuScene& menu, bool dressed, bool lineup) {
        tv::GameSetup setup;
        setup.dataDir = std::filesystem::temp_directory_path() / "torvanta-bench-presentation";
        std::filesystem::create_directories(setup.dataDir);
        std::filesystem::remove(setup.dataDir / "prefs.sqlite");
        engine = tv::createGameEngine(setup);
        engine->loadSceneNow(menu.name);
        for (int i = 0; i < 240; ++i)  // a cover lifts, the panels come to rest
            engine->runFrame(kFrame);
        if (lineup) {
            for (const char* path : {menu.garageButton, menu.lineupButton}) {
                if (tv::GameObject* button = engine->scene().findPath(path))
                    engine->platform().ui.tap(*button);
                for (int i = 0; i < 120; ++i)
                    engine->runFrame(kFrame);
            }
        }
        if (!dressed)
            switchOffDressing(engine->scene());
    }
    static void switchOffDressing(tv::Scene& scene) { tv::bench::switchOffAll(scene, Dressing{}); }
    void frame() { engine->runFrame(kFrame); }
    /// Presentation components that run each frame.
    int dressingCount() const { return tv::bench::countAll(engine->scene(), Dressing{}); }
};

void BM_MenuDressed(benchmark::State& state) {
    Menu menu(kTrafficMenu, true, false);
    for (auto _ : state)
        menu.frame();
}
BENCHMARK(BM_MenuDressed)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_LineupDressed(benchmark::State& state) {
    Menu menu(kTrafficMenu, true, true);
    for (auto _ : state)
        menu.frame();
}
BENCHMARK(BM_LineupDressed)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_CircuitMenuDressed(benchmark::State& state) {
    Menu menu(kCircuitMenu, true, false);
    for (auto _ : state)
        menu.frame();
}
BENCHMARK(BM_CircuitMenuDressed)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

/// Processor nanoseconds a frame with and without the dressing, a frame of each in turn.
struct Cost {
    double with = 0;
    double without = 0;
    int components = 0;  ///< presentation components switched on in the dressed menu
    double dressing() const { return with - without; }
    double budgetShare() const { return dressing() / kFrameBudgetNs; }
};
Cost measure(const MenuScene& menu, bool lineup, int frames) {
    Menu with(menu, true, lineup), without(menu, false, lineup);
    Cost cost;
    cost.components = with.dressingCount();
    for (int i = 0; i < frames; ++i) {
        const double t0 = tv::bench::threadCpuNs();
        with.frame();
        const double t1 = tv::bench::threadCpuNs();
        without.frame();
        const double t2 = tv::bench::threadCpuNs();
        cost.with += t1 - t0;
        cost.without += t2 - t1;
    }
    cost.with /= frames;
    cost.without /= frames;
    return cost;
}

void print(const char* what, const Cost& cost) {
    std::printf(
        "  %-19s %5.1f us a frame dressed, %5.1f us without: the dressing (%d parts) %5.2f us,\n"
        "  %-19s %5.3f %% of a 60 fps frame   target <= %.0f %%   %s\n",
        what, cost.with / 1e3, cost.without / 1e3, cost.components, cost.dressing() / 1e3, "",
        100 * cost.budgetShare(), 100 * kShareTarget, tv::bench::verdict(cost.budgetShare() <= kShareTarget));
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

    for (const MenuScene* menu : {&kTrafficMenu, &kCircuitMenu}) {
        std::printf("\nThe menu's dressing, %s headless, %s:\n", menu->name,
                    tv::bench::placement(cpu).c_str());
        print("main panel at rest", measure(*menu, false, kInterleavedFrames));
        print("lineup hall open", measure(*menu, true, kInterleavedFrames));
    }
    return 0;
}
