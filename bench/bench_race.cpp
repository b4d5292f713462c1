// The circuit race headless, as the race audit and scenario runs run it: the real "MyScene" with
// the autopilot in the player's car.
//
// - A lap circuit (Coastline GP) with eight opponents over four laps, and a road track (Harbour
//   Run) with six opponents and its traffic, each raced to its result: simulated seconds per real
//   second on one core, one physics step per frame (the audit's frame step) and at 60 frames a
//   second (a scenario's).
// - What a car costs per physics step: the lap circuit with eight opponents against the same race
//   with none, run side by side a frame of each in turn and timed in processor time, over the
//   eight opponents; against it, the same cars as bare Bullet raycast vehicles on the same track's
//   triangles, driven along the same route by a few lines of steering written out by hand.
// - Peak memory of a whole race in the game's own binary (a scenario run of the lap circuit).
// - The same seed twice: the same finishing order and the same times, on the lap circuit and on
//   the road track (whose traffic far from every racer is moved along its routes, and handed back
//   to its wheels as racers come near).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot_switch.hpp"
#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "bench_summary.hpp"
#include "child_run.hpp"
#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "circuit/circuit_levels.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"
#include "scenes/circuit_race_view.hpp"
#include "scenes/circuit_track_layout.hpp"
#include "scenes/circuit_track_mesh.hpp"
#include "scenes/circuit_track_path.hpp"
#include "scenes/circuit_track_table.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRateTarget = 500;  ///< simulated s per real s on one core
constexpr double kRateAim = 1000;
constexpr double kPeakTargetMb = 40;
constexpr int kLapCircuit = 15;  ///< Coastline GP
constexpr int kRoadTrack = 1;    ///< Harbour Run
constexpr int kOpponents = 8;
constexpr float kStep = 0.02f;  ///< one physics step a frame
constexpr int kSideBySideFrames = 6000;

struct Race {
    int track = kLapCircuit;
    int reverse = 0;
    int opponents = kOpponents;
    int topSpeed = 160;
    int torque = 7000;
    int trafficSpeed = 30;
};

/// Processor time of the calling thread, ns: what the race costs one core, however busy the
/// machine is with other work.
double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

/// Harbour Run with six opponents and its traffic.
constexpr Race kRoadRace{kRoadTrack, 0, 6, 140, 6500, 30};

/// Simulated seconds per second of one core's processor time and of the wall clock.
struct Rate {
    double cpu = 0;
    double wall = 0;
    int runs = 0;  ///< how many runs the best was taken from
};

/// A race set up as a level start would set it, in an engine of its own, the autopilot at the
/// wheel, run through its start-up frame.
struct RaceRun {
    tv::TemporaryDataDir scratch;
    std::unique_ptr<tv::Engine> engine;
    tv::GamePlay* gp = nullptr;
    tv::RaceStopwatch* watch = nullptr;

    explicit RaceRun(const Race& race, uint32_t seed = 1) {
        tv::GameSetup setup;
        setup.dataDir = scratch.path();
        setup.seed = seed;
        setup.adsAvailable = false;
        engine = tv::createGameEngine(setup);
        tv::PrefStore& store = engine->platform().store;
        store.setInt(tv::keys::TrackNumber, race.track);
        store.setInt(tv::keys::Reverse, race.reverse);
        store.setInt(tv::keys::TotalOpponents, race.opponents);
        store.setInt(tv::keys::MaxSpeed, race.topSpeed);
        store.setInt(tv::keys::MaxTourque, race.torque);
        store.setInt(tv::keys::AiMaxSpeed, race.trafficSpeed);
        store.setInt(tv::keys::CurrentLevel, 0);
        tv::AutopilotSwitch::of(*engine).setOn(*engine, true);
        engine->loadSceneNow(tv::scenes::MyScene);
        engine->runFrame(0);
        gp = engine->scene().findObjectOfType<tv::GamePlay>();
        watch = engine->scene().findObjectOfType<tv::RaceStopwatch>();
    }
    bool decided() const {
        return (gp->LevelComplete && gp->LevelComplete->activeInHierarchy()) ||
               (gp->LevelFailed && gp->LevelFailed->activeInHierarchy());
    }
    /// Runs to the result (or 20 minutes).
    Rate raceToResult(float frame) {
        const auto start = Clock::now();
        const double cpu0 = threadCpuNs();
        const double t0 = engine->time().time;
        while (!decided() && engine->time().time - t0 < 1200)
            engine->runFrame(frame);
        const double simulated = engine->time().time - t0;
        const double real = std::chrono::duration<double>(Clock::now() - start).count();
        return {simulated / ((threadCpuNs() - cpu0) / 1e9), simulated / real};
    }
};

/// The best rate each race was run at, by its label.
std::map<std::string, Rate>& rates() {
    static std::map<std::string, Rate> best;
    return best;
}

void BM_RaceToResult(benchmark::State& state, Race race, float frame, const char* label) {
    for (auto _ : state) {
        state.PauseTiming();
        RaceRun run(race);
        state.ResumeTiming();
        const Rate rate = run.raceToResult(frame);
        state.counters["sim_s_per_cpu_s"] = rate.cpu;
        state.counters["sim_s_per_s"] = rate.wall;
        state.counters["race_s"] = run.watch ? run.watch->raced() : 0;
        Rate& best = rates()[label];
        best = {std::max(best.cpu, rate.cpu), std::max(best.wall, rate.wall), best.runs + 1};
    }
}
constexpr const char* kLapLabel = "lap circuit, 8 opponents, 4 laps";
constexpr const char* kLap60Label = "the same at 60 frames a second";
constexpr const char* kRoadLabel = "road track, 6 opponents, traffic";
// Each race is run a few times and the best rate taken: on a shared machine a run is only ever
// slowed by other work, never sped up. The short road race (about a minute) gets the most runs.
BENCHMARK_CAPTURE(BM_RaceToResult, LapCircuit8Opponents, Race{}, kStep, kLapLabel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_RaceToResult, LapCircuitAt60fps, Race{}, 1.0f / 60, kLap60Label)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(BM_RaceToResult, RoadTrackWithTraffic, kRoadRace, kStep, kRoadLabel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// ---- cost per car: the race with eight opponents and with none, side by side --------------------

struct PerCar {
    double full = 0;   ///< ns a physics step with eight opponents and the player
    double alone = 0;  ///< ns a physics step with the player alone
    double perCar() const { return (full - alone) / kOpponents; }
};

PerCar measurePerCar() {
    Race alone;
    alone.opponents = 0;
    RaceRun full(Race{}), solo(alone);
    // Past the countdown and the first bends, so every car is racing.
    for (int i = 0; i < 400; ++i) {
        full.engine->runFrame(kStep);
        solo.engine->runFrame(kStep);
    }
    PerCar cost;
    for (int i = 0; i < kSideBySideFrames; ++i) {
        const double t0 = threadCpuNs();
        full.engine->runFrame(kStep);
        const double t1 = threadCpuNs();
        solo.engine->runFrame(kStep);
        const double t2 = threadCpuNs();
        cost.full += t1 - t0;
        cost.alone += t2 - t1;
    }
    cost.full /= kSideBySideFrames;
    cost.alone /= kSideBySideFrames;
    return cost;
}

// ---- the baseline: the same cars as bare Bullet raycast vehicles on the same track ---------------

struct BareRace {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btVehicleRaycaster* raycaster = nullptr;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
    std::vector<std::unique_ptr<btBvhTriangleMeshShape>> shapes;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<tv::TriangleMeshPtr> keep;  ///< the triangles the shapes point into
    btBoxShape bodyShape{btVector3(0.9f, 0.375f, 2.1f)};
    btBoxShape cabinShape{btVector3(0.75f, 0.275f, 1.0f)};
    std::vector<glm::vec3> route;
    struct Car {
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
        int next = 0;
    };
    std::vector<Car> cars;

    explicit BareRace(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        raycaster = new btDefaultVehicleRaycaster(&world);
        const tv::TrackTable table = tv::loadTrackTable(tv::assetsDir() / "circuit_tracks.json").table;
        const tv::TrackSpec& spec = table.track(kLapCircuit);
        const tv::TrackPath path(spec);
        const tv::TrackLayout layout = tv::TrackLayout::of(spec);
        for (const tv::TrackChunk& chunk : tv::trackChunks(path)) {
            const tv::TrackChunkColliders c = tv::buildTrackChunkColliders(path, layout, chunk);
            for (const tv::TriangleMeshPtr& m : {c.road, c.verge})
                addStatic(m);
        }
        for (const tv::BarrierPiece& piece : tv::barrierPieces(path, layout))
            addBarrier(piece);
        for (float s = 10; s < path.length() + 10; s += 24)
            route.push_back(path.point(s, 0, 0.6f));
        for (int i = 0; i < count; ++i)
            addCar(
                path.point(path.length() - 12 - 9.0f * static_cast<float>(i / 3), (i % 3 - 1) * 3.5f, 0.6f),
                path.facing(path.length() - 12 - 9.0f * static_cast<float>(i / 3)));
        for (int i = 0; i < 400; ++i)
            frame();
    }
    ~BareRace() {
        for (Car& c : cars) {
            world.removeAction(c.vehicle.get());
            world.removeRigidBody(c.body.get());
        }
        for (auto& o : statics)
            world.removeCollisionObject(o.get());
        delete raycaster;
    }
    void addStatic(const tv::TriangleMeshPtr& m) {
        if (m->indices.empty())
            return;
        keep.push_back(m);
        auto array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m->indices.size() / 3),
            reinterpret_cast<int*>(const_cast<uint32_t*>(m->indices.data())),
            3 * static_cast<int>(sizeof(uint32_t)), static_cast<int>(m->vertices.size()),
            const_cast<btScalar*>(&m->vertices[0].x), static_cast<int>(sizeof(glm::vec3)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        meshes.push_back(std::move(array));
        shapes.push_back(std::move(shape));
        statics.push_back(std::move(object));
    }
    void addBarrier(const tv::BarrierPiece& piece) {
        auto shape = std::make_unique<btBoxShape>(btVector3(piece.size.x, piece.size.y, piece.size.z) * 0.5f);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        const glm::quat q = tv::eulerToQuat({0, piece.heading, 0});
        object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                              btVector3(piece.centre.x, piece.centre.y, piece.centre.z)));
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        boxes.push_back(std::move(shape));
        statics.push_back(std::move(object));
    }
    void addCar(const glm::vec3& at, const glm::quat& facing) {
        Car c;
        c.shape = std::make_unique<btCompoundShape>();
        c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.425f, 0)), &bodyShape);
        c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.075f, -0.2f)),
                               &cabinShape);
        btVector3 inertia;
        c.shape->calculateLocalInertia(1250, inertia);
        c.body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1250, nullptr, c.shape.get(), inertia));
        c.body->setWorldTransform(
            btTransform(btQuaternion(facing.x, facing.y, facing.z, facing.w), btVector3(at.x, at.y, at.z)));
        c.body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(c.body.get());
        btRaycastVehicle::btVehicleTuning tuning;
        c.vehicle = std::make_unique<btRaycastVehicle>(tuning, c.body.get(), raycaster);
        c.vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            btWheelInfo& info =
                c.vehicle->addWheel(btVector3(w % 2 ? 0.78f : -0.78f, 0.18f, w < 2 ? 1.3f : -1.3f),
                                    btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.18f, 0.34f, tuning, w < 2);
            info.m_suspensionStiffness = 30;
            info.m_wheelsDampingCompression = info.m_wheelsDampingRelaxation = 3.2f;
            info.m_frictionSlip = 1.3f;
        }
        world.addAction(c.vehicle.get());
        cars.push_back(std::move(c));
    }
    void drive(Car& c) {
        const btTransform& frame = c.body->getWorldTransform();
        const glm::vec3 p = route[static_cast<std::size_t>(c.next)];
        const btVector3 local = frame.invXform(btVector3(p.x, frame.getOrigin().y(), p.z));
        if (local.length() < 10)
            c.next = (c.next + 1) % static_cast<int>(route.size());
        const float steer = std::clamp(std::atan2(local.x(), std::max(local.z(), 0.1f)), -0.6f, 0.6f);
        for (int w = 0; w < 2; ++w)
            c.vehicle->setSteeringValue(-steer, w);
        const float speed = c.vehicle->getCurrentSpeedKmHour();
        for (int w = 2; w < 4; ++w)
            c.vehicle->applyEngineForce(speed < 120 ? 6000 : 0, w);
    }
    void frame() {
        for (Car& c : cars)
            drive(c);
        world.stepSimulation(kStep, 0, kStep);
    }
};

double bareNsPerStep(int count) {
    BareRace race(count);
    const double t0 = threadCpuNs();
    for (int i = 0; i < kSideBySideFrames; ++i)
        race.frame();
    return (threadCpuNs() - t0) / kSideBySideFrames;
}

// ---- peak memory: a whole race in the game's binary --------------------------------------------

/// The peak of a whole lap race in the game's binary; run before this benchmark grows, since a
/// child's reported peak counts the memory of the process that started it (see child_run.hpp).
tv::bench::ChildRun racePeak() {
    const fs::path dir = fs::temp_directory_path() / ("torvanta-bench-race-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path scenario = dir / "race.json";
    std::ofstream(scenario) << R"({"seed": 1, "frame_dt": 0.02, "scene": "MyScene",
        "prefs": {"TrackNumber": 15, "Reverse": 0, "TotalOpponents": 8, "MaxSpeed": 160, "MaxTourque": 7000},
        "steps": [{"autopilot": true},
                  {"until": {"any": [{"shown": "RCCCanvas/LevelComplete"}, {"shown": "RCCCanvas/LevelFailed"}]},
                   "timeout": 1200}]})";
    const tv::bench::ChildRun run =
        tv::bench::runChild({TV_TORVANTA_BIN, "--headless", "--scenario", scenario.string(), "--report",
                             (dir / "report.json").string()});
    fs::remove_all(dir);
    return run;
}

// ---- the same seed twice ------------------------------------------------------------------------

struct Outcome {
    std::vector<std::string> order;  ///< the finishing order's slots, by car name
    float raced = 0;
    std::vector<int> progress;  ///< every car's progress markers
    bool operator==(const Outcome&) const = default;
};

Outcome raceOnce(const Race& race, uint32_t seed) {
    RaceRun run(race, seed);
    run.raceToResult(kStep);
    run.engine->runFrame(kStep);
    Outcome o;
    for (const tv::Ref<tv::GameObject>& slot : run.gp->Carpositions)
        o.order.push_back(slot ? slot->name() : "-");
    o.raced = run.watch ? run.watch->raced() : 0;
    for (const tv::Ref<tv::CarPositioning>& c : run.gp->CarPositioningScript)
        o.progress.push_back(c ? c->i : -1);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int cpu = tv::bench::pinToOneCore();
    const tv::bench::ChildRun peak = racePeak();
    tv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const PerCar cost = measurePerCar();
    const double bare9 = bareNsPerStep(kOpponents + 1), bare1 = bareNsPerStep(1);
    const double barePerCar = (bare9 - bare1) / kOpponents;
    const Outcome first = raceOnce(Race{}, 7), second = raceOnce(Race{}, 7);
    // The road track's traffic goes between its wheels and its route as the racers come and go.
    const Outcome firstRoad = raceOnce(kRoadRace, 7), secondRoad = raceOnce(kRoadRace, 7);
    std::printf("\nThe circuit race headless, %s:\n",
                cpu >= 0 ? ("pinned to processor " + std::to_string(cpu)).c_str() : "NOT pinned to one core");
    // The verdict goes by processor time: on a shared machine the wall clock also counts the time
    // other programs held the core.
    for (const char* label : {kLapLabel, kLap60Label, kRoadLabel}) {
        const Rate rate = rates()[label];
        std::printf(
            "  %-34s %7.0f simulated s per s of one core (%.0f by the wall clock, best of %d)   target >= "
            "%.0f (aim %.0f)   %s\n",
            label, rate.cpu, rate.wall, rate.runs, kRateTarget, kRateAim,
            tv::bench::verdict(rate.cpu >= kRateTarget));
    }
    std::printf(
        "  a car per physics step              %7.1f us   (bare Bullet raycast vehicle on the same track "
        "%.1f us, "
        "ratio %.2f)\n",
        cost.perCar() / 1e3, barePerCar / 1e3, cost.perCar() / barePerCar);
    std::printf("  a physics step, 9 cars / 1 car      %7.1f / %.1f us of processor time\n", cost.full / 1e3,
                cost.alone / 1e3);
    std::printf(
        "  peak memory of a whole race          %6.1f MB   target < %.0f MB   %s   (the benchmark starting "
        "it: %.1f "
        "MB)\n",
        peak.peakMb, kPeakTargetMb,
        tv::bench::verdict(peak.status == 0 && peak.peakMb > 0 && peak.peakMb < kPeakTargetMb),
        peak.starterPeakMb);
    std::printf("  the same seed twice                  %s (finishing order %s..., race %.2f s)\n",
                first == second ? "same order and times" : "DIFFERENT",
                first.order.empty() ? "-" : first.order[0].c_str(), static_cast<double>(first.raced));
    std::printf("  the same seed twice, road track      %s (race %.2f s)\n",
                firstRoad == secondRoad ? "same progress and times" : "DIFFERENT",
                static_cast<double>(firstRoad.raced));
    return first == second && firstRoad == secondRoad ? 0 : 1;
}
