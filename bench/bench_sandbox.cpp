// The driving sandbox run headless, as scenario runs and tests run it: simulated seconds per
// second of one core's processor time, and the heap over a long run.
//
// Two workloads, each measured in the same run:
// - the sandbox as it stands: the player's car driving along the road (kept in its lane and
//   brought back to the start before the road ends), four parked cars;
// - the sandbox with a traffic racer's load: 200 traffic cars moved by writing their transforms
//   (a box collider, a body mesh and four wheel meshes each, three sensor rays every 0.3 s) on a
//   four-lane strip beside the road, and 8 wheel-driven cars cruising in circles on the grass.
// Each runs with 60 frames a simulated second (a scenario's default frame step) and with 50 (one
// physics step a frame, as the physics benchmark steps its level). Printed at the end: each rate
// against its target, and the heap after every simulated minute of a 20-minute run with traffic.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "bench_summary.hpp"
#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "content/player_car.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/driving_input.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr int kTraffic = 200;
constexpr int kWheelCars = 8;
constexpr float kStripX = -60;  // the traffic strip, clear of the road and its parked cars
constexpr float kStripStart = -80;
constexpr float kStripLength = 2300;
constexpr int kSensorFrames = 18;  // 0.3 s at 60 frames a second
constexpr double kTrafficTarget = 500, kTrafficAim = 1000, kAsItStandsTarget = 1000;
constexpr int kLongRunMinutes = 20;

float laneX(int i) {
    return kStripX - 5.25f + 3.5f * static_cast<float>(i % 4);
}
float laneSpeed(int i) {
    return 14.0f + static_cast<float>(i % 5) * 2.5f;  // 50 to 86 km/h
}

/// A traffic car as the traffic racer moves one: along its lane by its transform, looking ahead
/// with three rays every 0.3 s and stopping behind what it sees (every third car does).
class BenchTraffic : public tv::Behaviour<BenchTraffic> {
  public:
    static constexpr const char* kTypeName = "BenchTraffic";
    int index = 0;
    void start() override { world_ = &platform().physics; }
    void update() override {
        tv::Transform& t = transform();
        glm::vec3 p = t.position();
        p.z += braked_ ? 0.0f : laneSpeed(index) * time().deltaTime;
        if (p.z > kStripStart + kStripLength)
            p.z -= kStripLength;
        t.setPosition(p);
        if ((time().frameCount + static_cast<uint64_t>(index)) % kSensorFrames == 0)
            sense(p, t.forward());
    }

  private:
    void sense(const glm::vec3& origin, const glm::vec3& f) {
        bool hit = false;
        for (const glm::vec3& d : {f, f + glm::vec3(0.15f, 0, 0), f - glm::vec3(0.15f, 0, 0)})
            if (world_->raycast(origin + glm::vec3(0, 0.2f, 0), d, 8.0f)) {
                hit = true;
                break;
            }
        braked_ = hit && index % 3 == 0;
    }
    tv::PhysicsWorld* world_ = nullptr;
    bool braked_ = false;
};

/// Keeps the player's car driving the road's right-hand lane, clear of the parked cars: back at
/// the lane's start, straight and at the same speed, when it nears the road's end or has left the
/// lane. It drives the road for the whole run instead of leaving it.
class BenchLaps : public tv::Behaviour<BenchLaps> {
  public:
    static constexpr const char* kTypeName = "BenchLaps";
    static constexpr float kLaneX = 3.5f;
    void start() override {
        body_ = getComponent<tv::Rigidbody>();
        restart();
    }
    void fixedUpdate() override {
        const glm::vec3 at = transform().position();
        if (at.z > kLapEnd || std::fabs(at.x - kLaneX) > 2 || transform().up().y < 0.9f)
            restart();
    }

  private:
    static constexpr float kLapEnd = 2150;  // the road runs from -100 to 2300
    void restart() {
        if (!body_)
            return;
        const float speed = glm::length(body_->velocity());
        body_->teleport({kLaneX, 0.6f, 0}, glm::quat(1, 0, 0, 0));
        body_->setVelocity({0, 0, speed});
        body_->setAngularVelocity(glm::vec3(0));
    }
    tv::Rigidbody* body_ = nullptr;
};

/// Holds a wheel-driven car at a cruising speed on a steady turn.
class BenchCruise : public tv::Behaviour<BenchCruise> {
  public:
    static constexpr const char* kTypeName = "BenchCruise";
    void start() override { car_ = getComponent<tv::VehicleController>(); }
    void fixedUpdate() override {
        if (!car_)
            return;
        const float gap = 50.0f - car_->speed();
        tv::DrivingCommand command;
        command.throttle = std::clamp(gap * 0.08f, 0.0f, 1.0f);
        command.brake = std::clamp(-gap * 0.05f, 0.0f, 1.0f);
        command.steer = 0.3f;
        car_->setComputerInput(command);
    }

  private:
    tv::VehicleController* car_ = nullptr;
};

/// A traffic car's look without its driving parts: a box to collide with, a body and four wheels.
void addTrafficCar(tv::Scene& scene, int i) {
    static const char* const kMakes[] = {"Hatch", "Sedan", "Coupe", "Muscle"};
    const tv::CarSpec& model = *tv::findCarModel(kMakes[i % 4]);
    tv::GameObject& car = scene.createObject("Traffic" + std::to_string(i));
    car.setTag("Traffic");
    car.transform().setPosition(
        {laneX(i), 0.05f, kStripStart + std::fmod(37.0f * static_cast<float>(i), kStripLength)});
    const float height = model.bodySize.y + model.cabinSize.y;
    car.addComponent<tv::BoxCollider>(glm::vec3(model.bodySize.x, height, model.bodySize.z),
                                      glm::vec3(0, height * 0.5f + 0.05f, 0));
    tv::GameObject& body = scene.createObject("BodyMesh", &car);
    body.transform().setLocalPosition({0, 0.05f, 0});
    body.addComponent<tv::MeshRenderer>(tv::propMesh(tv::PropMesh::CarSedan));
    const float x = model.track * 0.5f, z = model.wheelBase * 0.5f;
    for (const glm::vec3& at : {glm::vec3(-x, model.wheelRadius, z), glm::vec3(x, model.wheelRadius, z),
                                glm::vec3(-x, model.wheelRadius, -z), glm::vec3(x, model.wheelRadius, -z)}) {
        tv::GameObject& wheel = scene.createObject("WheelMesh", &car);
        wheel.transform().setLocalPosition(at);
        wheel.addComponent<tv::MeshRenderer>(tv::propMesh(tv::PropMesh::Wheel));
    }
    car.addComponent<BenchTraffic>().index = i;
}

void addTrafficLoad(tv::Scene& scene) {
    for (int i = 0; i < kTraffic; ++i)
        addTrafficCar(scene, i);
    static const char* const kMakes[] = {"Hatch", "Sedan", "Coupe", "Muscle", "Super", "Truck"};
    for (int i = 0; i < kWheelCars; ++i) {
        const tv::CarSpec& model = *tv::findCarModel(kMakes[i % 6]);
        const glm::vec3 at{60.0f + 70.0f * static_cast<float>(i % 4), model.name == "Truck" ? 0.9f : 0.6f,
                           100.0f + 140.0f * static_cast<float>(i / 4)};
        tv::GameObject* car = scene.instantiate(tv::dressedCarPrefab(model), at, glm::quat(1, 0, 0, 0));
        car->setName("Racer" + std::to_string(i));
        car->addComponent<BenchCruise>();
    }
}

/// A headless game engine in the sandbox, warmed up for two simulated seconds.
struct Sandbox {
    std::unique_ptr<tv::Engine> engine;
    float frameStep;
    Sandbox(bool traffic, float step) : frameStep(step) {
        tv::GameSetup setup;
        setup.dataDir = std::filesystem::temp_directory_path() / "torvanta-bench-sandbox";
        std::filesystem::create_directories(setup.dataDir);
        std::filesystem::remove(setup.dataDir / "prefs.sqlite");
        engine = tv::createGameEngine(setup);
        engine->loadSceneNow("Sandbox");
        if (traffic)
            addTrafficLoad(engine->scene());
        engine->platform().driving.hold(0.5f, 0, 0);  // the player drives along the road
        tv::playerCarOf(engine->scene())->gameObject().addComponent<BenchLaps>();
        for (int i = 0; i < 120; ++i)
            engine->runFrame(kFrame);
    }
    void frame() { engine->runFrame(frameStep); }
};

void runSandbox(benchmark::State& state, bool traffic) {
    const float step = 1.0f / static_cast<float>(state.range(0));
    Sandbox sandbox(traffic, step);
    for (auto _ : state)
        sandbox.frame();
    state.counters["sim_s_per_s"] =
        benchmark::Counter(step * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_SandboxAsItStands(benchmark::State& state) {
    runSandbox(state, false);
}
void BM_SandboxWithTraffic(benchmark::State& state) {
    runSandbox(state, true);
}
// Three runs of each: the summary takes the fastest by processor time, the one the machine's
// other work disturbed least.
constexpr int kRepetitions = 3;
BENCHMARK(BM_SandboxAsItStands)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(kRepetitions);
BENCHMARK(BM_SandboxWithTraffic)
    ->ArgName("fps")
    ->Arg(60)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(kRepetitions);

/// Bytes the allocator has handed out and not had back.
double heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

/// Heap after each simulated minute of the sandbox with traffic, and how fast the run went.
std::vector<double> longRunHeap;
double longRunRate = 0;

std::vector<double> measureLongRun(double& simPerReal) {
    Sandbox sandbox(true, kFrame);
    std::vector<double> heap{heapInUse()};
    const int framesPerMinute = static_cast<int>(std::lround(60.0 / kFrame));
    const auto start = Clock::now();
    for (int minute = 0; minute < kLongRunMinutes; ++minute) {
        for (int i = 0; i < framesPerMinute; ++i)
            sandbox.frame();
        malloc_trim(0);
        heap.push_back(heapInUse());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    simPerReal = 60.0 * kLongRunMinutes / seconds;
    return heap;
}

void BM_LongRunHeap(benchmark::State& state) {
    for (auto _ : state)
        longRunHeap = measureLongRun(longRunRate);
}
BENCHMARK(BM_LongRunHeap)->Iterations(1)->Unit(benchmark::kSecond);

/// `--frames=N`: runs the sandbox with traffic for N frames at 60 a second after its warm-up and
/// exits, a fixed workload for counting instructions under a profiler.
int runFixedFrames(int frames) {
    Sandbox sandbox(true, kFrame);
    for (int i = 0; i < frames; ++i)
        sandbox.frame();
    std::printf("ran %d frames of the sandbox with traffic\n", frames);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = argv[i]; arg.rfind("--frames=", 0) == 0) {
            const int frames = std::atoi(arg.c_str() + 9);
            if (frames <= 0) {
                std::fprintf(stderr, "--frames needs a positive number of frames, not \"%s\"\n",
                             arg.c_str() + 9);
                return 1;
            }
            return runFixedFrames(frames);
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int cpu = tv::bench::pinToOneCore();
    tv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nSandbox headless, %s, the best of %d runs by processor time:\n",
                tv::bench::placement(cpu).c_str(), kRepetitions);
    for (int fps : {60, 50}) {
        const auto rate = [&](const std::string& name) {
            const double ns = reporter.bestCpuOf(name + "/fps:" + std::to_string(fps));
            return ns > 0 ? 1e9 / fps / ns : 0.0;
        };
        if (const double r = rate("BM_SandboxAsItStands"); r > 0)
            std::printf(
                "  as it stands,                      %d fps  %6.0f simulated s per s of one core   target "
                ">= %.0f  "
                " %s\n",
                fps, r, kAsItStandsTarget, tv::bench::verdict(r >= kAsItStandsTarget));
        if (const double r = rate("BM_SandboxWithTraffic"); r > 0)
            std::printf(
                "  with %d traffic and %d wheel cars, %d fps  %6.0f simulated s per s of one core   target "
                ">= %.0f  "
                " %s; "
                "aim %.0f %s\n",
                kTraffic, kWheelCars, fps, r, kTrafficTarget, tv::bench::verdict(r >= kTrafficTarget),
                kTrafficAim, r >= kTrafficAim ? "reached" : "not reached");
    }

    if (longRunHeap.size() < 2)
        return 0;
    const std::vector<double>& heap = longRunHeap;
    std::printf(
        "  %d simulated minutes with traffic (%.0f simulated s per real s), heap in MB per minute:\n   ",
        kLongRunMinutes, longRunRate);
    for (double bytes : heap)
        std::printf(" %.2f", bytes / 1e6);
    // Flat: after the first minute has filled every pool and cache, the heap grows by less than
    // 1% (and less than 256 KB) over the remaining nineteen.
    const double settled = heap[1], last = heap.back();
    const double growth = last - settled;
    const bool flat = growth < 0.01 * settled && growth < 256e3;
    std::printf("\n  heap from minute 1 to %d: %+.1f KB   target: flat (< 1%% and < 256 KB)   %s\n",
                kLongRunMinutes, growth / 1e3, tv::bench::verdict(flat));
    return 0;
}
