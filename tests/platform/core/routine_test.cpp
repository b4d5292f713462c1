/*
 * Checks routines, the coroutines a behaviour starts with startRoutine(): how their waits follow
 * game time and what stops them. Countdown's routines note texts, times or frame numbers as they
 * pass each step, and the tests move the engine on and compare those lists. Calling Run() alone
 * executes none of its body; startRoutine() runs it up to the first wait, and the engine's frames
 * resume it from there.
 */
#include "core_fixture.hpp"

namespace tv::testing {
namespace {

using ::testing::ElementsAre;

class Countdown : public Behaviour<Countdown> {
  public:
    static constexpr const char* kTypeName = "Countdown";
    // Each step adds one text and one time, so both lists share an index. The waits 1, 1, 1, 0.3
    // and 1 add up to the expected 0, 1, 2, 3, 3.3 and 4.3 seconds.
    Routine Run() {
        texts.push_back("3");
        times.push_back(time().time);
        co_await wait(1);
        texts.push_back("2");
        times.push_back(time().time);
        co_await wait(1);
        texts.push_back("1");
        times.push_back(time().time);
        co_await wait(1);
        texts.push_back("GO");
        times.push_back(time().time);
        co_await wait(0.3f);
        texts.push_back("START NOW");
        times.push_back(time().time);
        co_await wait(1);
        texts.push_back("");
        times.push_back(time().time);
    }
    Routine NextFrame() {
        frameSeen.push_back(engine().time().frameCount);
        co_await nextFrame();
        frameSeen.push_back(engine().time().frameCount);
    }
    Routine HidesItself() {
        co_await nextFrame();
        gameObject().setActive(false);  // stops this very routine
        // Stopping takes hold at the next co_await, not in the middle of running code. So this
        // line is still reached, while the one after the wait is not.
        texts.push_back("after hide");
        co_await wait(1);
        texts.push_back("never");
    }
    std::vector<std::string> texts;
    std::vector<double> times;
    std::vector<uint64_t> frameSeen;
};

TEST_F(EngineTest, CountdownTextsAppearAtTheirTimesAndAPauseDelaysThem) {
    auto& c = scene().createObject("Controller").addComponent<Countdown>();
    frames(1);
    const double start = engine.time().time;
    c.startRoutine(c.Run());
    EXPECT_THAT(c.texts, ElementsAre("3"));  // runs at once up to its first wait
    frames(30);
    engine.setTimeScale(0);  // pause for two real seconds
    // The 30 frames before gave about half a second of game time, and these 120 add none. The 5 s
    // that follow are enough for the last step at 4.3 s.
    frames(120);
    engine.setTimeScale(1);
    engine.runFor(5);
    EXPECT_THAT(c.texts, ElementsAre("3", "2", "1", "GO", "START NOW", ""));
    const double expected[] = {0, 1, 2, 3, 3.3, 4.3};
    // A wait can end only on a frame, so steps may come slightly late; two frames of slack allow
    // for that.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(c.times[i] - start, expected[i], 2 * kFrame) << c.texts[i];
    EXPECT_EQ(c.routineCount(), 0u);
}

TEST_F(EngineTest, AZeroWaitResumesOnTheNextFrame) {
    auto& c = scene().createObject("C").addComponent<Countdown>();
    frames(1);
    c.startRoutine(c.NextFrame());
    frames(1);
    ASSERT_EQ(c.frameSeen.size(), 2u);
    EXPECT_EQ(c.frameSeen[1], c.frameSeen[0] + 1);
}

TEST_F(EngineTest, RoutinesStopWhenTheComponentIsDisabledOrDestroyed) {
    auto& a = scene().createObject("A").addComponent<Countdown>();
    auto& b = scene().createObject("B").addComponent<Countdown>();
    frames(1);
    a.startRoutine(a.Run());
    b.startRoutine(b.Run());
    // Both routines have already noted "3" inside startRoutine(), so that text remains. Nothing
    // more may follow, though 5 s would be enough for the whole countdown.
    a.setEnabled(false);
    b.gameObject().destroy();
    engine.runFor(5);
    EXPECT_THAT(a.texts, ElementsAre("3"));
    EXPECT_EQ(a.routineCount(), 0u);
}

TEST_F(EngineTest, ARoutineThatHidesItsOwnObjectStopsSafely) {
    auto& c = scene().createObject("C").addComponent<Countdown>();
    frames(1);
    c.startRoutine(c.HidesItself());
    engine.runFor(3);
    EXPECT_THAT(c.texts, ElementsAre("after hide"));
    EXPECT_EQ(c.routineCount(), 0u);
}

TEST_F(EngineTest, AnInactiveComponentStartsNoRoutine) {
    auto& c = scene().createObject("C").addComponent<Countdown>();
    c.gameObject().setActive(false);
    c.startRoutine(c.Run());
    // Not even the first text is there: the routine is refused before its body is entered.
    EXPECT_TRUE(c.texts.empty());
    EXPECT_EQ(c.routineCount(), 0u);
}

}  // namespace
}  // namespace tv::testing
