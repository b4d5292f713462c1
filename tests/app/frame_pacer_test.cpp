#include <gtest/gtest.h>

#include "app/frame_pacer.hpp"

namespace tv {
namespace {

/// Runs frames that each take `work` seconds (and whose waits oversleep by `oversleep`) for one
/// simulated second; returns how many frames started in it.
int framesInASecond(FramePacer& pacer, double work, double oversleep = 0) {
    double clock = 0;
    int frames = 0;
    while (clock < 1.0) {
        ++frames;
        clock += work;
        const double wait = pacer.waitAfterFrame(clock);
        EXPECT_GE(wait, 0.0);
        clock += wait > 0 ? wait + oversleep : 0;
    }
    return frames;
}

TEST(FramePacer, HoldsTheRateWhateverTheFramesCostUpToIt) {
    struct Case {
        const char* name;
        double fps, work, oversleep;
        int lowest, highest;
    };
    const Case cases[] = {
        {"a still menu at 60", 60, 0.0005, 0, 59, 61},
        {"sleeps that overrun a little", 60, 0.0005, 0.0003, 59, 61},
        {"busy frames at 144", 144, 0.004, 0, 143, 145},
        {"frames slower than the cap", 60, 0.025, 0, 39, 41},
        {"no cap", 0, 0.0005, 0, 1999, 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(c.fps);
        const int frames = framesInASecond(pacer, c.work, c.oversleep);
        EXPECT_GE(frames, c.lowest);
        EXPECT_LE(frames, c.highest);
    }
}

TEST(FramePacer, ALongFrameIsNotFollowedByABurst) {
    FramePacer pacer(50);
    double clock = 0;
    for (int i = 0; i < 10; ++i)
        clock += 0.001 + pacer.waitAfterFrame(clock + 0.001);
    clock += 0.5;  // a stall: the window was dragged
    EXPECT_EQ(pacer.waitAfterFrame(clock), 0.0);
    clock += 0.001;
    EXPECT_NEAR(pacer.waitAfterFrame(clock), 0.02 - 0.001, 1e-9) << "back to one frame per 20 ms at once";
}

}  // namespace
}  // namespace tv
