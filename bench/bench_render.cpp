// Frames of the real game in a 1280x720 window: the driving sandbox with 200 cars on the move
// (the player's car and 199 computer-driven ones, every one a physics car with four wheel
// colliders), drawn by the OpenGL renderer. In CI that is Mesa's software renderer under Xvfb.
//
// Each frame is split the way the game loop runs it: game logic (frame updates, delayed calls,
// the cars' control in the physics steps), the physics world's steps, and drawing (building the
// draw list, the GL passes and the buffer swap). Printed at the end: the median frame against the
// 16.7 ms target and against an empty frame (clear and swap only) measured in the same run, the
// shares of the three parts, and the draw calls of a frame. The sandbox runs twice: with every
// thread of the process (the renderer's included) pinned to one core, and free; each prints its
// 50th, 90th and 99th percentile frame times.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "bench_summary.hpp"
#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/gl/window.hpp"
#include "platform/render/rgba_image.hpp"
#include "platform/render/scene_renderer.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/driving_input.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kCars = 200;  // the player's car included
constexpr int kWarmUpFrames = 60;
constexpr int kMeasuredFrames = 600;
constexpr double kTargetMs = 1000.0 / 60.0;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Marks the phases of a frame from inside the engine: the start of the fixed steps (frame
/// begin, the last subsystem's), the end of the components' physics-step hooks (a component
/// created after every car) and the end of each physics step (a subsystem after the world).
struct PhaseClock {
    Clock::time_point stepStart;
    double controlMs = 0;  // components' fixedUpdate: the cars' engines, brakes and steering
    double physicsMs = 0;  // the world's step and its event delivery
    void reset() { controlMs = physicsMs = 0; }
};

class StepEndMarker final : public tv::Subsystem {
  public:
    explicit StepEndMarker(PhaseClock& clock) : clock_(clock) {}
    void onFrameBegin(tv::Engine&) override { clock_.stepStart = Clock::now(); }
    void onFixedStep(tv::Engine&, float) override {
        clock_.physicsMs += msSince(physicsStart);
        clock_.stepStart = Clock::now();
    }
    Clock::time_point physicsStart;

  private:
    PhaseClock& clock_;
};

class ControlEndMarker final : public tv::Behaviour<ControlEndMarker> {
  public:
    static constexpr const char* kTypeName = "BenchControlEnd";
    PhaseClock* clock = nullptr;
    StepEndMarker* marker = nullptr;
    void fixedUpdate() override {
        clock->controlMs += msSince(clock->stepStart);
        marker->physicsStart = Clock::now();
    }
};

/// Holds a computer-driven car at a steady cruising speed in its lane.
class Cruise final : public tv::Behaviour<Cruise> {
  public:
    static constexpr const char* kTypeName = "BenchCruise";
    float targetKmh = 50;
    void fixedUpdate() override {
        auto* car = getComponent<tv::VehicleController>();
        if (!car)
            return;
        const float gap = targetKmh - car->speed();
        tv::DrivingCommand command;
        command.throttle = std::clamp(gap * 0.08f, 0.0f, 1.0f);
        command.brake = std::clamp(-gap * 0.05f, 0.0f, 1.0f);
        car->setComputerInput(command);
    }
};

struct Frames {
    std::vector<double> total, logic, control, physics, drawing, drawList;
    void add(double t, double l, double c, double p, double d, double b) {
        total.push_back(t);
        logic.push_back(l);
        control.push_back(c);
        physics.push_back(p);
        drawing.push_back(d);
        drawList.push_back(b);
    }
};

/// The value below which `share` (0..1) of the values lie.
double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

/// Sets the processors every thread of this process may run on (the GL driver's workers too).
void setProcessAffinity(const cpu_set_t& cpus) {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.')
            sched_setaffinity(std::atoi(entry->d_name), sizeof(cpus), &cpus);
    closedir(tasks);
}

/// Pins the whole process to one processor while it lives, then lets it go where it may.
class OneCore {
  public:
    OneCore() {
        sched_getaffinity(0, sizeof(allowed_), &allowed_);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed_)) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                setProcessAffinity(one);
                cpu_ = cpu;
                break;
            }
    }
    ~OneCore() { setProcessAffinity(allowed_); }
    int cpu() const { return cpu_; }

  private:
    cpu_set_t allowed_;
    int cpu_ = -1;
};

double sum(const std::vector<double>& values) {
    double s = 0;
    for (double v : values)
        s += v;
    return s;
}

/// The window and renderer, opened once for the whole run.
struct Display {
    std::unique_ptr<tv::Window> window;
    std::unique_ptr<tv::GlRenderer> renderer;
    std::string error;
    Display() {
        if (!std::getenv("DISPLAY")) {
            error = "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
            return;
        }
        tv::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;  // measure the work, not the display's refresh
        window = tv::Window::open(options, error);
        if (window)
            renderer = tv::GlRenderer::create(error);
    }
    static Display& get() {
        static Display display;
        return display;
    }
};

double emptyFrameMedian = 0;

/// Frame-time percentiles of one sandbox run, in milliseconds.
struct FrameSpread {
    double p50 = 0, p90 = 0, p99 = 0;
};
FrameSpread pinnedSpread, freeSpread;

void BM_EmptyFrame(benchmark::State& state) {
    Display& display = Display::get();
    if (!display.renderer) {
        state.SkipWithError(display.error.c_str());
        return;
    }
    tv::DrawList list;
    list.worldVisible = false;
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = Clock::now();
        display.renderer->render(list, {kWidth, kHeight});
        display.window->swap();
        frames.push_back(msSince(start));
    }
    emptyFrameMedian = median(frames);
    state.counters["median_ms"] = emptyFrameMedian;
}

void spawnTraffic(tv::Scene& scene) {
    static const char* const kMakes[] = {"Hatch", "Sedan", "Coupe", "Muscle", "Super", "Truck"};
    static const float kLanes[] = {-5.5f, -2.75f, 2.75f, 5.5f};
    for (int i = 0; i < kCars - 1; ++i) {
        const int lane = i % 4, row = i / 4;
        // A make per lane, so that the cars of a lane keep their distance.
        const tv::CarSpec& model = *tv::findCarModel(kMakes[(lane + row / 10) % 6]);
        const glm::vec3 at{kLanes[lane], model.name == "Truck" ? 0.9f : 0.6f,
                           20.0f + 12.0f * static_cast<float>(row)};
        tv::GameObject* car = scene.instantiate(tv::dressedCarPrefab(model), at, glm::quat(1, 0, 0, 0));
        car->setName("Traffic" + std::to_string(i));
        car->addComponent<Cruise>().targetKmh = 40.0f + 5.0f * static_cast<float>(lane);
    }
}

void BM_SandboxWith200Cars(benchmark::State& state) {
    Display& display = Display::get();
    if (!display.renderer) {
        state.SkipWithError(display.error.c_str());
        return;
    }
    const bool pinned = state.range(0) != 0;
    std::optional<OneCore> oneCore;
    if (pinned)
        oneCore.emplace();
    tv::GameSetup setup;
    setup.dataDir = std::filesystem::temp_directory_path() / "torvanta-bench-render";
    std::filesystem::create_directories(setup.dataDir);
    std::unique_ptr<tv::Engine> engine = tv::createGameEngine(setup);
    tv::SceneRenderer& scene =
        engine->addSubsystem(std::make_unique<tv::SceneRenderer>(*engine, *display.renderer));
    PhaseClock clock;
    // The platform's physics world steps before the marker that times it (added after it).
    StepEndMarker& stepEnd = engine->addSubsystem(std::make_unique<StepEndMarker>(clock));
    if (!engine->loadSceneNow("Sandbox")) {
        state.SkipWithError("the Sandbox scene is not in the build list");
        return;
    }
    spawnTraffic(engine->scene());
    auto& control = engine->scene().createObject("BenchClock").addComponent<ControlEndMarker>();
    control.clock = &clock;
    control.marker = &stepEnd;
    engine->platform().driving.hold(0.45f, 0, 0);  // the player drives along behind the traffic

    Frames frames;
    auto last = Clock::now();
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < (frame == 0 ? kWarmUpFrames : 1); ++i) {
            // Real frame times drive the simulation, as in the game's own loop.
            const auto start = Clock::now();
            const float dt = static_cast<float>(std::chrono::duration<double>(start - last).count());
            last = start;
            clock.reset();
            engine->runFrame(std::min(dt, 0.1f));
            const double engineMs = msSince(start);
            const auto drawStart = Clock::now();
            const glm::ivec2 size = display.window->drawableSize();
            scene.build(size);
            const double buildMs = msSince(drawStart);
            display.renderer->render(scene.drawList(), size);
            display.window->swap();
            const double drawMs = msSince(drawStart);
            if (frame > 0)
                frames.add(engineMs + drawMs, engineMs - clock.physicsMs, clock.controlMs, clock.physicsMs,
                           drawMs, buildMs);
        }
        ++frame;
    }
    // A look at what was measured, when asked for: TV_BENCH_SCREENSHOT=path.png
    if (const char* shot = std::getenv("TV_BENCH_SCREENSHOT"))
        tv::writePng(display.renderer->readPixels(), shot);
    const double sandboxFrameMedian = median(frames.total);
    FrameSpread& spread = pinned ? pinnedSpread : freeSpread;
    spread = {sandboxFrameMedian, percentile(frames.total, 0.9), percentile(frames.total, 0.99)};
    const double total = sum(frames.total);
    const tv::RenderStats& stats = display.renderer->stats();
    state.counters["median_ms"] = sandboxFrameMedian;
    state.counters["fps"] = sandboxFrameMedian > 0 ? 1000.0 / sandboxFrameMedian : 0;
    state.counters["logic_%"] = 100.0 * sum(frames.logic) / total;
    state.counters["physics_%"] = 100.0 * sum(frames.physics) / total;
    state.counters["drawing_%"] = 100.0 * sum(frames.drawing) / total;
    state.counters["draw_calls"] = stats.drawCalls;
    std::printf(
        "\nSandbox with %d cars at %dx%d, %zu frames measured, %s:\n", kCars, kWidth, kHeight,
        frames.total.size(),
        pinned ? ("pinned to processor " + std::to_string(oneCore->cpu())).c_str() : "on every processor");
    std::printf(
        "  median frame %.2f ms (%.0f fps); logic %.2f ms (car control %.2f), physics %.2f ms, drawing %.2f "
        "ms (draw list %.2f)\n",
        sandboxFrameMedian, sandboxFrameMedian > 0 ? 1000.0 / sandboxFrameMedian : 0.0, median(frames.logic),
        median(frames.control), median(frames.physics), median(frames.drawing), median(frames.drawList));
    std::printf(
        "  shares of all frame time: logic %.0f%% (car control %.0f%%), physics %.0f%%, drawing %.0f%%\n",
        state.counters["logic_%"].value, 100.0 * sum(frames.control) / total,
        state.counters["physics_%"].value, state.counters["drawing_%"].value);
    std::printf(
        "  last frame: %u draw calls (%u mesh batches for %u instances, %u far ones simplified, %u culled), "
        "%llu triangles, "
        "%u particles, %u interface draws for %u quads\n",
        stats.drawCalls, stats.meshBatches, stats.meshInstances, stats.lowDetailInstances,
        stats.culledInstances, static_cast<unsigned long long>(stats.triangles), stats.particles,
        stats.uiDrawCalls, stats.uiQuads);
    std::fflush(stdout);
}

BENCHMARK(BM_EmptyFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SandboxWith200Cars)
    ->ArgName("pinned")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSandbox frame times against the %.1f ms frame (empty frame %.2f ms):\n", kTargetMs,
                emptyFrameMedian);
    for (const auto& [label, spread] :
         {std::pair{"pinned to one core", pinnedSpread}, std::pair{"free              ", freeSpread}}) {
        if (spread.p50 <= 0)
            continue;
        std::printf("  %s  p50 %6.2f ms  p90 %6.2f ms  p99 %6.2f ms   median target <= %.1f ms   %s\n", label,
                    spread.p50, spread.p90, spread.p99, kTargetMs,
                    tv::bench::verdict(spread.p50 <= kTargetMs));
    }
    return 0;
}
