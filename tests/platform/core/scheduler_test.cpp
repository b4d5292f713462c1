/*
 * Checks the calls a component schedules by operation name: single, repeating, cancelled, and
 * those whose component goes away. Caller's operations count their runs or note the game time, so
 * a test can schedule, let the engine run and compare. The names must be listed in describe(),
 * where the scheduler's calls find the method to run.
 */
#include "core_fixture.hpp"

namespace tv::testing {
namespace {

class Caller : public Behaviour<Caller> {
  public:
    static constexpr const char* kTypeName = "Caller";
    static void describe(TypeBuilder<Caller>& t) {
        t.op("Sense", &Caller::Sense)
            .op("Once", &Caller::Once)
            .op("Again", &Caller::Again)
            .op("Stop", &Caller::Stop);
        // Listed like the others, but it takes an argument, and a delayed call has none to give.
        t.op("TakesInt", &Caller::TakesInt);
    }
    void Sense() { senses.push_back(time().time); }
    void Once() { ++once; }
    void Again() {
        ++again;
        // Schedules itself from inside its own call. With a delay of 0 the new call must wait for
        // the next frame, or the current one would never end.
        invoke("Again", 0);
    }
    void Stop() { cancelInvoke(); }
    void TakesInt(int) {}
    std::vector<double> senses;
    int once = 0, again = 0;
};

TEST_F(EngineTest, RepeatingCallRunsAfterItsDelayThenAtItsRate) {
    auto& caller = scene().createObject("Traffic").addComponent<Caller>();
    frames(1);
    const double start = engine.time().time;
    caller.invokeRepeating("Sense", 0.5f, 0.3f);
    engine.runFor(1.45f);
    ASSERT_EQ(caller.senses.size(), 4u);  // 0.5, 0.8, 1.1, 1.4
    const double expected[] = {0.5, 0.8, 1.1, 1.4};
    // A call can run only on a frame, so it may be late by up to one; the tiny extra covers
    // rounding.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(caller.senses[i] - start, expected[i], kFrame + 1e-6) << i;
}

TEST_F(EngineTest, ZeroDelayMeansTheNextFrameEvenWhenACallReschedulesItself) {
    auto& caller = scene().createObject("C").addComponent<Caller>();
    frames(1);
    caller.invoke("Again", 0);
    frames(1);
    EXPECT_EQ(caller.again, 1);
    frames(3);
    // One run in the first frame and one in each of the three after it.
    EXPECT_EQ(caller.again, 4);
}

TEST_F(EngineTest, CancelInvokeDropsEveryPendingCallOfThatComponentOnly) {
    auto& a = scene().createObject("A").addComponent<Caller>();
    auto& b = scene().createObject("B").addComponent<Caller>();
    frames(1);
    a.invoke("Once", 0.2f);
    a.invokeRepeating("Sense", 0.1f, 0.1f);
    // The same operation and delay as on a, so it shows that cancelling goes by component and not
    // by name alone.
    b.invoke("Once", 0.2f);
    a.cancelInvoke();
    engine.runFor(1);
    EXPECT_EQ(a.once, 0);
    EXPECT_TRUE(a.senses.empty());
    EXPECT_EQ(b.once, 1);
    // Calls made after a cancellation are not affected by it.
    a.invoke("Once", 0.1f);
    engine.runFor(0.2f);
    EXPECT_EQ(a.once, 1);
}

TEST_F(EngineTest, CancelByNameLeavesOtherOperations) {
    auto& a = scene().createObject("A").addComponent<Caller>();
    frames(1);
    a.invoke("Once", 0.2f);
    a.invokeRepeating("Sense", 0.1f, 0.1f);
    a.cancelInvoke("Sense");
    engine.runFor(0.5f);
    EXPECT_EQ(a.once, 1);
    EXPECT_TRUE(a.senses.empty());
}

TEST_F(EngineTest, ARepeatingCallCanCancelItselfFromInside) {
    auto& a = scene().createObject("A").addComponent<Caller>();
    frames(1);
    // Stop first runs at 0.1 s and cancels everything the component has pending, its own
    // repetition included. Sense would first be due at 0.15 s, so it never gets a turn.
    a.invokeRepeating("Stop", 0.1f, 0.1f);
    a.invokeRepeating("Sense", 0.15f, 0.1f);
    engine.runFor(1);
    EXPECT_TRUE(a.senses.empty());
}

TEST_F(EngineTest, CallsDieWithTheirComponentAndWhenItIsSwitchedOff) {
    auto& a = scene().createObject("A").addComponent<Caller>();
    auto& b = scene().createObject("B").addComponent<Caller>();
    frames(1);
    a.invoke("Once", 0.2f);
    b.invoke("Once", 0.2f);
    a.gameObject().destroy();
    b.setEnabled(false);
    // Switched back on at once, with no frame between. The call is dropped at the moment of
    // switching off and does not come back.
    b.setEnabled(true);
    engine.runFor(1);  // must not touch the destroyed component
    EXPECT_EQ(b.once, 0);
}

TEST_F(EngineTest, UnknownOperationsAreLoggedNotCalled) {
    auto& a = scene().createObject("A").addComponent<Caller>();
    a.invoke("NoSuchThing", 0.1f);
    a.invoke("TakesInt", 0.1f);  // needs an argument: cannot be called later by name
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
    EXPECT_EQ(engine.log().lines().size(), 2u);
}

TEST_F(EngineTest, ManyPendingCallsRunInDueOrder) {
    auto& a = scene().createObject("A").addComponent<Caller>();
    frames(1);
    // Scheduled in reverse: the first call is due at 20.05 s and the last at about 0.051 s.
    // Running them in the order they were made would give falling times.
    for (int i = 0; i < 20000; ++i)
        a.invoke("Sense", 0.001f * static_cast<float>(20000 - i) + 0.05f);
    // 25 s is past the latest due time, so all 20000 calls must have run.
    engine.runFor(25, 0.05f);
    ASSERT_EQ(a.senses.size(), 20000u);
    EXPECT_TRUE(std::is_sorted(a.senses.begin(), a.senses.end()));
}

}  // namespace
}  // namespace tv::testing
