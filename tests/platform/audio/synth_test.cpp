#include "platform/audio/synth.hpp"

#include "platform/audio/background_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace tv {
namespace {

const ClipLibrary& library() {
    static const ClipLibrary built = Synth::buildLibrary();
    return built;
}

// Energy of one frequency over a stretch of the clip (Goertzel), for "which tone is in it".
double toneEnergy(const AudioClip& clip, double hz, int from, int count) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kAudioSampleRate);
    double s1 = 0.0, s2 = 0.0;
    for (int i = from; i < from + count; ++i) {
        const double s0 = clip.data()[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

float largestStep(const AudioClip& clip) {
    float largest = 0.0f;
    for (int i = 1; i < clip.frames(); ++i)
        largest = std::max(largest, std::fabs(clip.data()[i] - clip.data()[i - 1]));
    return largest;
}

struct ClipCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool loops;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class SynthClip : public testing::TestWithParam<ClipCase> {};

TEST_P(SynthClip, IsAudibleUnclippedOfSensibleLengthAndClickFree) {
    const ClipCase& c = GetParam();
    const AudioClipPtr clip = library().find(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_GE(clip->seconds(), c.minSeconds);
    EXPECT_LE(clip->seconds(), c.maxSeconds);
    EXPECT_GT(clip->rms(), 0.02f);
    EXPECT_GT(clip->peak(), 0.3f);
    EXPECT_LT(clip->peak(), 0.99f);
    for (int i = 0; i < clip->frames(); ++i)
        ASSERT_TRUE(std::isfinite(clip->data()[i])) << i;

    const float first = clip->data()[0];
    const float last = clip->data()[clip->frames() - 1];
    if (c.loops) {
        // The seam must be no rougher than the roughest step inside the loop.
        EXPECT_LE(std::fabs(last - first), largestStep(*clip));
    } else {
        EXPECT_LT(std::fabs(first), 0.05f);
        EXPECT_LT(std::fabs(last), 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Library, SynthClip,
    testing::Values(ClipCase{"engine", 0.2, 2.0, true}, ClipCase{"horn", 0.8, 3.0, false},
                    ClipCase{"nitro", 0.5, 3.0, false}, ClipCase{"crash", 0.4, 3.0, false},
                    ClipCase{"click", 0.02, 0.2, false}, ClipCase{"back", 0.02, 0.2, false},
                    ClipCase{"beep", 0.1, 0.5, false}, ClipCase{"go", 0.2, 1.5, false},
                    ClipCase{"music1", 30.0, 60.0, true}, ClipCase{"music2", 30.0, 60.0, true},
                    ClipCase{"music3", 30.0, 60.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Synth, LibraryHoldsExactlyTheGamesSounds) {
    EXPECT_EQ(library().size(), 11u);
    EXPECT_EQ(library().find("music4"), nullptr);
    EXPECT_EQ(library().find(""), nullptr);
}

TEST(Synth, HornSoundsTwoTonesAndNotTheSpaceBetween) {
    const AudioClip& horn = *library().find("horn");
    const int from = horn.frames() / 4, count = horn.frames() / 2;
    const double low = toneEnergy(horn, 370.0, from, count);
    const double high = toneEnergy(horn, 466.2, from, count);
    const double between = toneEnergy(horn, 418.0, from, count);
    EXPECT_GT(low, 20.0 * between);
    EXPECT_GT(high, 20.0 * between);
}

TEST(Synth, GoBeepIsHigherThanTheCountdownBeep) {
    const AudioClip& beep = *library().find("beep");
    const AudioClip& go = *library().find("go");
    const int count = beep.frames() / 2;
    EXPECT_GT(toneEnergy(beep, 880.0, 0, count), 10.0 * toneEnergy(beep, 1760.0, 0, count));
    EXPECT_GT(toneEnergy(go, 1760.0, 0, count), 10.0 * toneEnergy(go, 880.0, 0, count));
    EXPECT_GT(go.seconds(), beep.seconds());
}

TEST(Synth, SameBuildMakesTheSameSamples) {
    for (const AudioClipPtr& again : {Synth::engine(), Synth::crash(), Synth::music(1)}) {
        SCOPED_TRACE(again->name());
        const AudioClipPtr first = library().find(again->name());
        ASSERT_EQ(first->frames(), again->frames());
        EXPECT_TRUE(std::equal(first->data(), first->data() + first->frames(), again->data()));
    }
}

// Normalised correlation of two clips' loudness over 50 ms windows: close to 1 for the same
// rhythm, near 0 for unrelated ones.
double envelopeCorrelation(const AudioClip& a, const AudioClip& b) {
    const int window = kAudioSampleRate / 20;
    const int windows = std::min(a.frames(), b.frames()) / window;
    std::vector<double> ea(windows), eb(windows);
    for (int w = 0; w < windows; ++w) {
        for (int i = w * window; i < (w + 1) * window; ++i) {
            ea[w] += std::fabs(a.data()[i]);
            eb[w] += std::fabs(b.data()[i]);
        }
    }
    auto centre = [](std::vector<double>& v) {
        double mean = 0.0;
        for (double x : v)
            mean += x;
        mean /= static_cast<double>(v.size());
        for (double& x : v)
            x -= mean;
    };
    centre(ea);
    centre(eb);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int w = 0; w < windows; ++w) {
        ab += ea[w] * eb[w];
        aa += ea[w] * ea[w];
        bb += eb[w] * eb[w];
    }
    return ab / std::sqrt(aa * bb);
}

TEST(Synth, TheThreeMusicTracksDiffer) {
    const AudioClipPtr tracks[] = {library().find("music1"), library().find("music2"),
                                   library().find("music3")};
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            SCOPED_TRACE(tracks[a]->name() + " vs " + tracks[b]->name());
            EXPECT_NE(tracks[a]->frames(), tracks[b]->frames());
            EXPECT_LT(std::fabs(envelopeCorrelation(*tracks[a], *tracks[b])), 0.5);
        }
    }
}

TEST(Synth, LengthsAndStandInsMatchTheClipsWithoutMakingThem) {
    const ClipLibrary standIns = Synth::buildStandIns();
    ASSERT_EQ(standIns.size(), library().size());
    for (std::string_view name : Synth::names()) {
        SCOPED_TRACE(name);
        const AudioClipPtr made = library().find(name);
        ASSERT_TRUE(made);
        EXPECT_EQ(Synth::lengthOf(name), made->frames());
        const AudioClipPtr standIn = standIns.find(name);
        ASSERT_TRUE(standIn);
        EXPECT_EQ(standIn->frames(), made->frames());
        EXPECT_FALSE(standIn->hasSamples());
    }
    EXPECT_EQ(Synth::lengthOf("music4"), -1);
    EXPECT_TRUE(Synth::samples("music4").empty());
}

TEST(BackgroundSynth, HandsOutEveryClipAtOnceAndFillsThemWithTheSameSamples) {
    BackgroundSynth synth;
    EXPECT_EQ(synth.library().size(), Synth::names().size());
    for (std::string_view name : Synth::names())
        EXPECT_EQ(synth.library().find(name)->frames(), Synth::lengthOf(name)) << name;
    synth.wait();
    EXPECT_TRUE(synth.done());
    for (const char* name : {"engine", "music2"}) {
        const AudioClip& filled = *synth.library().find(name);
        const AudioClip& made = *library().find(name);
        ASSERT_TRUE(filled.hasSamples()) << name;
        EXPECT_TRUE(std::equal(filled.data(), filled.data() + filled.frames(), made.data())) << name;
    }
}

TEST(BackgroundSynth, StopsEarlyWhenLetGoOfWhileWorking) {
    // Destroyed at once: must not hang or touch freed clips (the sanitizer build checks the latter).
    auto synth = std::make_unique<BackgroundSynth>();
    const AudioClipPtr music = synth->library().find("music3");
    synth.reset();
    EXPECT_EQ(music->frames(), Synth::lengthOf("music3"));
}

}  // namespace
}  // namespace tv
