// UI: walking a busy interface in drawing order (what the renderer does each frame) and hit
// testing a press, each against its target and a bare scan of the same rectangles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

constexpr int kPanels = 12;           // menu panels, level lists, garage, settings, HUD
constexpr int kButtonsPerPanel = 24;  // a level list of 24 levels
constexpr double kFrameMs = 1000.0 / 60;
// One percent of a 60 Hz frame: 0.01 of 16.67 ms leaves about 167 us for one whole walk, and the
// same again for one hit test.
constexpr double kWalkShareTarget = 0.01;  // of a 60 Hz frame
constexpr double kHitShareTarget = 0.01;

// Panels stacked over the screen, each a grid of buttons with a label and a lock overlay.
struct Hud {
    // Builds the scene first and copies the rectangles last, so the baseline scan gets the same
    // layout in the same order as the walk. Nothing may be added or moved afterwards, or `rects`
    // would no longer match what the UI system visits.
    Hud() {
        ui = &engine.addSubsystem(std::make_unique<tv::UiSystem>(engine));
        tv::Scene& scene = engine.scene();
        tv::GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<tv::Canvas>();
        for (int p = 0; p < kPanels; ++p) {
            tv::GameObject& panel = scene.createObject("Panel" + std::to_string(p), &canvas);
            panel.addComponent<tv::RectTransform>().stretch({20, 20}, {20, 20});
            // The first panel's image alone is left as a target for presses; the panels stacked
            // over it are switched out of hit testing, though their buttons are not.
            panel.addComponent<tv::Image>().setRaycastTarget(p == 0);
            for (int b = 0; b < kButtonsPerPanel; ++b) {
                tv::GameObject& button = scene.createObject("Level" + std::to_string(b), &panel);
                // The middle of the button's grid cell as a fraction of the panel, in six columns
                // and four rows. The row relies on integer division: button 7 is in column 1, row
                // 1, so x = 1/6 + 1/12 = 0.25 and y = 1/4 + 0.125 = 0.375.
                const glm::vec2 cell{static_cast<float>(b % 6) / 6 + 1.0f / 12,
                                     static_cast<float>(b / 6) / 4 + 0.125f};
                button.addComponent<tv::RectTransform>().place(cell, {0, 0}, {150, 120});
                button.addComponent<tv::Image>();
                button.addComponent<tv::Button>();
                tv::GameObject& label = scene.createObject("Text", &button);
                label.addComponent<tv::RectTransform>().stretch();
                label.addComponent<tv::Text>().setText(std::to_string(b + 1));
                scene.createObject("Lock", &button).addComponent<tv::Image>().setRaycastTarget(false);
            }
        }
        ui->forEachElement([this](const tv::UiElement& e) { rects.push_back(e.rect); });
    }
    tv::Engine engine;
    tv::UiSystem* ui = nullptr;
    std::vector<tv::ScreenRect> rects;
};

// Built on the first call and shared from then on. The benchmarks call it before their timing
// loops, so building the scene is not measured.
Hud& hud() {
    static Hud instance;
    return instance;
}

void BM_UiWalk(benchmark::State& state) {
    Hud& h = hud();
    for (auto _ : state) {
        float area = 0;
        // The sum makes the result depend on the elements visited; without it and DoNotOptimize
        // the compiler could drop work from the loop.
        h.ui->forEachElement([&area](const tv::UiElement& e) { area += e.rect.width(); });
        benchmark::DoNotOptimize(area);
    }
    state.counters["elements"] = static_cast<double>(h.rects.size());
}
BENCHMARK(BM_UiWalk)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    Hud& h = hud();
    for (auto _ : state)
        benchmark::DoNotOptimize(h.ui->hitTest({640, 360}));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

// The least any hit test could do: one containment check per precomputed rectangle.
void BM_BaselineRectScan(benchmark::State& state) {
    Hud& h = hud();
    for (auto _ : state) {
        // Keeps the last match because later rectangles are drawn on top, so the scan cannot stop
        // early. -1 means nothing was hit.
        int last = -1;
        for (std::size_t i = 0; i < h.rects.size(); ++i)
            if (h.rects[i].contains({640, 360}))
                last = static_cast<int>(i);
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_BaselineRectScan)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Stores the CPU time per iteration before printing as usual. Aggregates such as means are
    // left out, and a repeated name keeps its latest run. The time comes in the unit the benchmark
    // was registered with, so a new benchmark must also use kMicrosecond.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                microseconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Matches by prefix because the library may append settings to a benchmark's name. Returns 0
    // when nothing matches, which main takes as "did not run".
    double find(const std::string& prefix) const {
        for (const auto& [name, value] : microseconds)
            if (name.rfind(prefix, 0) == 0)
                return value;
        return 0.0;
    }
    std::map<std::string, double> microseconds;
};

const char* verdict(bool met) {
    return met ? "meets target" : "MISSES target";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double baseline = reporter.find("BM_BaselineRectScan");
    std::printf("\nUI against its targets (%zu elements):\n", hud().rects.size());
    const struct {
        const char* label;
        const char* name;
        double share;
    } rows[] = {{"walk in drawing order", "BM_UiWalk", kWalkShareTarget},
                {"hit test one press  ", "BM_UiHitTest", kHitShareTarget}};
    for (const auto& row : rows) {
        // A command-line filter may have left this benchmark out; its row is then skipped rather
        // than shown as meeting the target.
        const double us = reporter.find(row.name);
        if (us <= 0)
            continue;
        const double targetUs = row.share * kFrameMs * 1000.0;
        std::printf(
            "  %s %7.1f us   target < %.0f us (%.0f%% of a 60 Hz frame)   %s; %.1fx a bare rectangle scan "
            "(%.2f us)\n",
            row.label, us, targetUs, 100.0 * row.share, verdict(us < targetUs),
            baseline > 0 ? us / baseline : 0.0, baseline);
    }
    return 0;
}
