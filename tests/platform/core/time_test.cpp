/*
 * Runs the engine frame by frame and checks how game time reaches a component through update,
 * fixedUpdate, delayed calls and routines. Clock records what each callback sees, and the tests
 * compare those records with the time scale they set. Game time is real time times that scale, so
 * at zero everything that counts it must stop while update goes on. The last two tests cover
 * settings kept on the engine itself: what a scene load leaves alone and the range of the volume.
 */
#include "core_fixture.hpp"

namespace tv::testing {
namespace {

class Clock : public Behaviour<Clock> {
  public:
    static constexpr const char* kTypeName = "Clock";
    static void describe(TypeBuilder<Clock>& t) { t.op("Tick", &Clock::Tick); }
    void update() override {
        ++updates;
        lastDelta = time().deltaTime;
    }
    void fixedUpdate() override {
        ++steps;
        // The same deltaTime that update reads holds the fixed step length, 0.02, while a fixed
        // step runs.
        fixedDelta = time().deltaTime;
    }
    void Tick() { ++ticks; }
    // The first mark comes before any wait, so marks holds one entry while the first wait is
    // pending and three once both are over.
    Routine Countdown() {
        marks.push_back(time().time);
        co_await wait(1.0f);
        marks.push_back(time().time);
        co_await wait(0.3f);
        marks.push_back(time().time);
    }
    int updates = 0, steps = 0, ticks = 0;
    // No real delta is negative, so -1 shows a callback that never ran, which 0 could not: that is
    // the delta at time scale zero.
    float lastDelta = -1, fixedDelta = -1;
    std::vector<double> marks;
};

TEST_F(EngineTest, FrameTimeIsRealTimeTimesTimeScale) {
    auto& clock = scene().createObject("C").addComponent<Clock>();
    frames(1);
    EXPECT_FLOAT_EQ(clock.lastDelta, kFrame);
    engine.setTimeScale(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(clock.lastDelta, kFrame * 0.5f);
}

TEST_F(EngineTest, AtTimeScaleZeroUpdatesRunButTimeCallsRoutinesAndPhysicsStandStill) {
    auto& clock = scene().createObject("C").addComponent<Clock>();
    frames(1);
    clock.invoke("Tick", 0.5f);
    clock.startRoutine(clock.Countdown());
    const double frozenAt = engine.time().time;
    const int stepsBefore = clock.steps;
    engine.setTimeScale(0);
    frames(120);
    EXPECT_EQ(clock.lastDelta, 0.0f);
    EXPECT_EQ(engine.time().time, frozenAt);
    EXPECT_EQ(clock.ticks, 0);
    EXPECT_EQ(clock.marks.size(), 1u);
    EXPECT_EQ(clock.steps, stepsBefore);
    // One frame before the freeze plus 120 during it.
    EXPECT_GE(clock.updates, 121);
    engine.setTimeScale(1);
    // 40 frames are about 0.67 s, enough to pass the 0.5 s delay that stood still until now.
    frames(40);
    EXPECT_EQ(clock.ticks, 1);
}

TEST_F(EngineTest, PhysicsStepsEveryFiftiethOfASecondOfGameTime) {
    auto& clock = scene().createObject("C").addComponent<Clock>();
    frames(1);
    const int before = clock.steps;
    frames(60);  // one second
    EXPECT_NEAR(clock.steps - before, 50, 1);
    EXPECT_FLOAT_EQ(clock.fixedDelta, 0.02f);
    // A long frame runs several steps.
    const int beforeLong = clock.steps;
    engine.runFrame(0.1f);
    EXPECT_EQ(clock.steps - beforeLong, 5);
}

TEST_F(EngineTest, RoutineWaitsCountGameTime) {
    auto& clock = scene().createObject("C").addComponent<Clock>();
    frames(1);
    const double start = engine.time().time;
    clock.startRoutine(clock.Countdown());
    frames(120);
    ASSERT_EQ(clock.marks.size(), 3u);
    // A wait can end only on a frame, up to one frame late. The second wait starts from that late
    // end, so its mark may be two frames late.
    EXPECT_NEAR(clock.marks[1] - start, 1.0, kFrame + 1e-6);
    EXPECT_NEAR(clock.marks[2] - start, 1.3, 2 * kFrame + 1e-6);
}

TEST_F(EngineTest, TimeScaleAndVolumeSurviveASceneLoad) {
    engine.buildList().add("Next", [](Scene&) {});
    // With game time stopped, the load must still finish within the single frame run below.
    engine.setTimeScale(0);
    engine.setListenerVolume(0.25f);
    engine.loadScene("Next");
    frames(1);
    EXPECT_EQ(engine.scene().name(), "Next");
    EXPECT_EQ(engine.timeScale(), 0.0f);
    EXPECT_EQ(engine.listenerVolume(), 0.25f);
}

TEST_F(EngineTest, ListenerVolumeIsClampedToItsRange) {
    engine.setListenerVolume(3);
    EXPECT_EQ(engine.listenerVolume(), 1.0f);
    engine.setListenerVolume(-1);
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
}

}  // namespace
}  // namespace tv::testing
