// Headless start-up: the game binary run as a scenario run starts it, from the command line to
// its exit after one frame of the driving sandbox, timed from outside, with the peak resident
// memory the kernel saw. Beside it, in this process, the same start-up without process creation
// and dynamic linking (the engine, its subsystems, the scene and the first frame), and the heap
// that start-up leaves in use.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "bench_summary.hpp"
#include "child_run.hpp"
#include "platform/core/engine.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStartupTargetMs = 50;
constexpr double kPeakTargetMb = 25;
constexpr int kRuns = 15;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// The engine set up, the sandbox built and one frame run, inside this process.
double inProcessStartupMs(const fs::path& dataDir, double& heapMb) {
    const double heapBefore = heapInUse();
    const auto start = Clock::now();
    tv::GameSetup setup;
    setup.dataDir = dataDir;
    std::unique_ptr<tv::Engine> engine = tv::createGameEngine(setup);
    engine->loadSceneNow("Sandbox");
    engine->runFrame(1.0f / 60);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    heapMb = (heapInUse() - heapBefore) / 1e6;
    return ms;
}

}  // namespace

int main() {
    const fs::path scratch = fs::temp_directory_path() / "torvanta-bench-startup";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "data");
    const fs::path scenario = scratch / "one-frame.json";
    std::ofstream(scenario) << R"({"seed": 1, "scene": "Sandbox", "steps": [{"frames": 1}]})";
    const std::vector<std::string> args = {TV_TORVANTA_BIN, "--headless",
                                           "--scenario",    scenario.string(),
                                           "--report",      (scratch / "report.json").string(),
                                           "--data-dir",    (scratch / "data").string()};

    // The children run first, while this process is small: a child's reported peak counts the
    // memory of the process that started it (see child_run.hpp).
    std::vector<double> wall, peak;
    double starterMb = 0;
    for (int i = 0; i < kRuns; ++i) {
        const tv::bench::ChildRun run = tv::bench::runChild(args);
        if (run.status != 0) {
            std::fprintf(stderr, "bench_startup: %s exited with %d\n", TV_TORVANTA_BIN, run.status);
            return 1;
        }
        wall.push_back(run.wallMs);
        peak.push_back(run.peakMb);
        starterMb = std::max(starterMb, run.starterPeakMb);
    }
    std::vector<double> inside, heap;
    for (int i = 0; i < kRuns; ++i) {
        double heapMb = 0;
        inside.push_back(inProcessStartupMs(scratch / "data", heapMb));
        heap.push_back(heapMb);
    }
    const double startupMs = median(wall), peakMb = *std::max_element(peak.begin(), peak.end());
    std::printf("Headless start-up (scenario run, one frame of the sandbox), median of %d runs:\n", kRuns);
    std::printf("  process start to exit   %6.1f ms   target < %.0f ms   %s\n", startupMs, kStartupTargetMs,
                tv::bench::verdict(startupMs < kStartupTargetMs));
    std::printf(
        "  peak resident memory    %6.1f MB   target < %.0f MB   %s   (the benchmark starting it: %.1f MB)\n",
        peakMb, kPeakTargetMb, tv::bench::verdict(peakMb < kPeakTargetMb), starterMb);
    std::printf("  in this process: engine, scene and first frame %.1f ms, leaving %.1f MB of heap in use\n",
                median(inside), median(heap));
    fs::remove_all(scratch);
    return 0;
}
