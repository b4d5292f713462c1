/*
 * Runs scripted traffic on a purpose-built road and samples it frame by frame. The tests step at
 * 60 frames a second and latch what they see, since braking, closeness and restarts are passing
 * states that a look at the end would miss. Loops that wait for an event also have a time limit,
 * so a car that never gets there fails a check instead of hanging the run.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/math.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/allocation_probe.hpp"
#include "scenes/traffic_test_road.hpp"
#include "support/game_fixture.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {
namespace {

class TrafficTestRoad : public GameTest {
  protected:
    TrafficTestRoad() { load("TrafficTestRoad", buildTrafficTestRoad); }
    TrafficController& driverOf(const char* name) {
        GameObject* car = scene().find(name);
        EXPECT_NE(car, nullptr) << name;
        return *car->getComponent<TrafficController>();
    }
    /// The traffic cars driving `path`.
    std::vector<TrafficController*> on(const char* path) {
        // The order is that of findObjectsOfType, and the tests take the front car as the leader
        // of its lane.
        std::vector<TrafficController*> cars;
        for (TrafficController* c : scene().findObjectsOfType<TrafficController>())
            if (c->PathGroup.get() == scene().find(path))
                cars.push_back(c);
        return cars;
    }
};

TEST_F(TrafficTestRoad, ALineBrakesBehindTheSlowLorryAndMovesOnOnceItTurnsOff) {
    TrafficController& lorry = driverOf("TurboTruck0");
    std::vector<TrafficController*> line = on("Lane0Path");
    ASSERT_EQ(line.size(), 6u);
    TrafficController& leader = *line.front();  // the car right behind the lorry

    bool braked = false;
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine.runFrame(1.0f / 60);
        braked |= leader.ApplyBrakes;
        // Measured between the two transforms along z, the driving direction, not from bumper to
        // bumper.
        closest = std::min(closest, lorry.transform().position().z - leader.transform().position().z);
    }
    EXPECT_TRUE(braked) << "stopped behind the lorry";
    EXPECT_GT(closest, 4.0f) << "never ran into it";
    EXPECT_LT(leader.transform().position().z, lorry.transform().position().z);

    step(30.0f);  // the lorry is on the service road by now
    EXPECT_LT(lorry.transform().position().x, -12.0f);
    EXPECT_GT(leader.transform().position().z, lorry.transform().position().z + 20) << "moved on past it";
    EXPECT_FALSE(leader.ApplyBrakes);
    // Released brakes alone would not show that the car drives again, so its speed must be back
    // near the set one.
    EXPECT_NEAR(leader.currentSpeed, leader.carSpeeddddd, 0.5f);
    for (TrafficController* car : line)  // the whole line kept to its lane
        EXPECT_NEAR(car->transform().position().x, -3.5f, 0.05f) << car->gameObject().name();
}

TEST_F(TrafficTestRoad, TrafficDropsItsBodiesAndLoopsBackToTheStartOfItsLane) {
    step(4.0f);
    for (TrafficController* car : scene().findObjectsOfType<TrafficController>())
        EXPECT_EQ(car->getComponent<Rigidbody>(), nullptr) << car->gameObject().name();
    // The fast middle lane's leader reaches the end of the road and starts over.
    TrafficController& leader = *on("Lane1Path").front();
    float farthest = 0;
    bool restarted = false;
    for (int frame = 0; frame < 60 * 80 && !restarted; ++frame) {
        engine.runFrame(1.0f / 60);
        const float z = leader.transform().position().z;
        // Compares with the farthest point of earlier frames, before this one is added. At the
        // start farthest is 0, so a small z does not count; after reaching 950, a z of 10 does.
        restarted = farthest > 900 && z < 50;
        farthest = std::max(farthest, z);
    }
    EXPECT_TRUE(restarted);
}

TEST_F(TrafficTestRoad, TheRivalLapsTheOvalOnItsWheels) {
    auto* rival = scene().find("Rival")->getComponent<AICarStraightScript>();
    ASSERT_NE(rival, nullptr);
    const int points = static_cast<int>(pathPoints(*rival->PathGroup).size());
    int laps = 0, previous = rival->currentPathobj;
    float lowest = 1e9f;
    for (int frame = 0; frame < 60 * 120 && laps < 2; ++frame) {
        engine.runFrame(1.0f / 60);
        // A falling index marks a new lap: going from 4 to 5 adds nothing, dropping back to 0 adds
        // 1.
        laps += rival->currentPathobj < previous;
        previous = rival->currentPathobj;
        // The up vector's y is 1 when upright and 0 on its side; 0.9 is a tilt of about 26
        // degrees.
        lowest = std::min(lowest, rival->transform().up().y);
    }
    EXPECT_EQ(laps, 2) << "of " << points << " points";
    EXPECT_GT(lowest, 0.9f) << "stayed on its wheels";
}

TEST_F(TrafficTestRoad, CircuitTrafficStartsOverAtTheEndOfItsRoute) {
    auto cars = scene().findObjectsOfType<AICarScript>();
    // The exact count also makes index 1, taken as the lead car, valid.
    ASSERT_EQ(cars.size(), 2u);
    AICarScript& lead = *cars[1];
    bool restarted = false;
    float farthest = 0;
    for (int frame = 0; frame < 60 * 120 && !restarted; ++frame) {
        engine.runFrame(1.0f / 60);
        const float z = lead.transform().position().z;
        restarted = farthest > 850 && z < 10;
        farthest = std::max(farthest, z);
    }
    EXPECT_TRUE(restarted);
}

TEST_F(TrafficTestRoad, DrivingSensingAndBrakingAllocateNothingFrameToFrame) {
    step(5.0f);  // bodies dropped, everything under way
    test::AllocationProbe probe;
    step(2.0f);  // seven sensor passes of every traffic car, the computer cars' rays every frame
    // Read before the findObjectsOfType call below, so that whatever the lookup allocates is not
    // counted.
    EXPECT_EQ(probe.count(), 0u);
    // Some car must be braking at the end, or the measured time might not have covered braking at
    // all.
    int braked = 0;
    for (TrafficController* c : scene().findObjectsOfType<TrafficController>())
        braked += c->ApplyBrakes;
    EXPECT_GT(braked, 0);
}

}  // namespace
}  // namespace tv::testing
