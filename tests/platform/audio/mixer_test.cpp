#include "platform/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "allocation_counter.hpp"
#include "audio_test_util.hpp"

namespace tv {
namespace {

using test::constantClip;
using test::mixMono;
using test::rampClip;

// Lets every gain ramp settle so later samples show the steady level.
void settle(Mixer& mixer) {
    mixMono(mixer, 2 * Mixer::kRampFrames);
}

struct SumCase {
    const char* name;
    float levelA, volumeA, levelB, volumeB, listener, expected;
};

void PrintTo(const SumCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerSum : public testing::TestWithParam<SumCase> {};

TEST_P(MixerSum, SumsVoicesScaledByVolumeThenListenerVolume) {
    const SumCase& c = GetParam();
    Mixer mixer;
    mixer.setListenerVolume(c.listener);
    mixer.play(constantClip(c.levelA, 480), {.volume = c.volumeA, .loop = true});
    mixer.play(constantClip(c.levelB, 480), {.volume = c.volumeB, .loop = true});
    settle(mixer);

    std::vector<float> stereo(2 * 64, -99.0f);
    mixer.mix(stereo.data(), 64, 2);
    for (size_t i = 0; i < stereo.size(); ++i) {
        ASSERT_NEAR(stereo[i], c.expected, 1e-6f) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerSum,
                         testing::Values(SumCase{"plain", 0.2f, 1.0f, 0.3f, 1.0f, 1.0f, 0.5f},
                                         SumCase{"voiceVolume", 0.2f, 0.5f, 0.3f, 1.0f, 1.0f, 0.4f},
                                         SumCase{"listener", 0.2f, 1.0f, 0.3f, 1.0f, 0.5f, 0.25f},
                                         SumCase{"both", 0.4f, 0.5f, 0.2f, 0.25f, 0.8f, 0.2f},
                                         SumCase{"cancel", 0.3f, 1.0f, -0.3f, 1.0f, 1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mixer, LoudSumsAreSoftClippedBelowFullScale) {
    Mixer mixer;
    for (int i = 0; i < 4; ++i)
        mixer.play(constantClip(0.9f, 480), {.loop = true});
    settle(mixer);
    const float out = mixMono(mixer, 8)[4];
    EXPECT_GT(out, Mixer::kSoftClipKnee);
    EXPECT_LT(out, 1.0f);

    // Louder input still comes out louder: the curve squashes, it does not flatten.
    mixer.play(constantClip(0.9f, 480), {.loop = true});
    settle(mixer);
    const float louder = mixMono(mixer, 8)[4];
    EXPECT_GT(louder, out);
    EXPECT_LT(louder, 1.0f);
}

TEST(Mixer, VolumeAndListenerChangesRampInsteadOfJumping) {
    Mixer mixer;
    const VoiceId voice = mixer.play(constantClip(0.5f, 48000), {.loop = true});
    settle(mixer);
    mixer.setVolume(voice, 0.0f);
    std::vector<float> fade = mixMono(mixer, Mixer::kRampFrames);
    const float largestStep = 0.5f / Mixer::kRampFrames + 1e-6f;
    float previous = 0.5f;
    for (float sample : fade) {
        EXPECT_LE(previous - sample, largestStep);
        EXPECT_LE(sample, previous);
        previous = sample;
    }
    EXPECT_EQ(fade.back(), 0.0f);

    mixer.setVolume(voice, 1.0f);
    settle(mixer);
    mixer.setListenerVolume(0.0f);
    fade = mixMono(mixer, Mixer::kRampFrames);
    EXPECT_GT(fade.front(), 0.45f);
    EXPECT_EQ(fade.back(), 0.0f);
}

TEST(Mixer, ListenerVolumeZeroSilencesEverythingAndOneRestores) {
    Mixer mixer;
    mixer.play(constantClip(0.5f, 48000), {.loop = true});
    mixer.play(rampClip(48000), {.loop = true});
    settle(mixer);

    mixer.setListenerVolume(0.0f);
    EXPECT_EQ(mixer.listenerVolume(), 0.0f);
    settle(mixer);
    for (float sample : mixMono(mixer, 4096))
        ASSERT_EQ(sample, 0.0f);

    mixer.setListenerVolume(1.0f);
    settle(mixer);
    EXPECT_GT(mixMono(mixer, 1)[0], 0.5f);

    mixer.setListenerVolume(3.0f);
    EXPECT_EQ(mixer.listenerVolume(), 1.0f);
    mixer.setListenerVolume(-1.0f);
    EXPECT_EQ(mixer.listenerVolume(), 0.0f);
}

TEST(Mixer, PausedVoiceHoldsItsPositionInSilenceAndResumesFromIt) {
    Mixer mixer;
    const AudioClipPtr clip = rampClip(48000);
    const VoiceId voice = mixer.play(clip);
    mixMono(mixer, 1000);
    EXPECT_EQ(mixer.positionFrames(voice), 1000);

    mixer.setPaused(voice, true);
    for (float sample : mixMono(mixer, 5000))
        ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(mixer.positionFrames(voice), 1000);
    EXPECT_TRUE(mixer.isActive(voice));
    EXPECT_TRUE(mixer.isPaused(voice));

    mixer.setPaused(voice, false);
    const std::vector<float> resumed = mixMono(mixer, 500);
    EXPECT_FLOAT_EQ(resumed[0], clip->data()[1000]);
    EXPECT_EQ(mixer.positionFrames(voice), 1500);
    EXPECT_FALSE(mixer.isPaused(voice));
}

TEST(Mixer, VoiceStartedPausedWaitsAtItsFirstFrame) {
    Mixer mixer;
    const VoiceId voice = mixer.play(constantClip(0.5f, 100), {.paused = true});
    for (float sample : mixMono(mixer, 300))
        ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(mixer.positionFrames(voice), 0);
    EXPECT_TRUE(mixer.isActive(voice));
}

TEST(Mixer, OneShotEndsAtItsLastFrameAndFreesItsVoiceAndClip) {
    Mixer mixer;
    AudioClipPtr clip = constantClip(0.5f, 100);
    const VoiceId voice = mixer.play(clip, {.oneShot = true});
    EXPECT_EQ(clip.use_count(), 2);

    const std::vector<float> out = mixMono(mixer, 256);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], 0.5f) << i;
    for (int i = 100; i < 256; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], 0.0f) << i;
    EXPECT_FALSE(mixer.isActive(voice));
    EXPECT_EQ(mixer.positionFrames(voice), -1);

    mixer.update();
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    EXPECT_EQ(clip.use_count(), 1) << "the mixer still holds a clip that no voice plays";
}

TEST(Mixer, LoopingVoiceWrapsToItsStart) {
    Mixer mixer;
    const AudioClipPtr clip = rampClip(100, 1e-3f);
    const VoiceId voice = mixer.play(clip, {.loop = true});
    const std::vector<float> out = mixMono(mixer, 250);
    for (int i = 0; i < 250; ++i)
        ASSERT_FLOAT_EQ(out[static_cast<size_t>(i)], clip->data()[i % 100]) << i;
    EXPECT_EQ(mixer.positionFrames(voice), 50);

    // Switching the loop off lets it run out at the end of the current pass.
    mixer.setLoop(voice, false);
    mixMono(mixer, 49);
    EXPECT_TRUE(mixer.isActive(voice));
    mixMono(mixer, 1);
    EXPECT_FALSE(mixer.isActive(voice));
}

TEST(Mixer, PitchScalesThePlaybackRate) {
    const AudioClipPtr clip = rampClip(1000);
    {
        SCOPED_TRACE("double speed skips every other frame and ends in half the time");
        Mixer mixer;
        const VoiceId voice = mixer.play(clip, {.pitch = 2.0f});
        const std::vector<float> out = mixMono(mixer, 600);
        for (int i = 0; i < 500; ++i)
            ASSERT_NEAR(out[static_cast<size_t>(i)], clip->data()[2 * i], 1e-6f) << i;
        EXPECT_EQ(out[500], 0.0f);
        EXPECT_FALSE(mixer.isActive(voice));
    }
    {
        SCOPED_TRACE("half speed interpolates between frames");
        Mixer mixer;
        const VoiceId voice = mixer.play(clip, {.pitch = 0.5f});
        const std::vector<float> out = mixMono(mixer, 200);
        for (int k = 0; k < 99; ++k) {
            ASSERT_NEAR(out[static_cast<size_t>(2 * k)], clip->data()[k], 1e-6f);
            ASSERT_NEAR(out[static_cast<size_t>(2 * k + 1)], 0.5f * (clip->data()[k] + clip->data()[k + 1]),
                        1e-6f);
        }
        mixer.setPitch(voice, 1.0f);
        const std::vector<float> after = mixMono(mixer, 2);
        EXPECT_NEAR(after[1] - after[0], 1e-4f, 1e-6f);
    }
}

TEST(Mixer, StopEndsOnlyTheNamedVoiceAndStaleIdsAreIgnored) {
    Mixer mixer;
    const VoiceId first = mixer.play(constantClip(0.25f, 4800), {.loop = true});
    const VoiceId second = mixer.play(constantClip(0.5f, 4800), {.loop = true});
    mixer.stop(first);
    EXPECT_FALSE(mixer.isActive(first));
    EXPECT_TRUE(mixer.isActive(second));
    EXPECT_EQ(mixMono(mixer, 4)[0], 0.5f);

    // The stopped voice's slot is reused; the old id must not reach the new voice.
    mixer.stop(second);
    const VoiceId reused = mixer.play(constantClip(0.125f, 4800), {.loop = true});
    EXPECT_EQ(reused.slot, first.slot);
    mixer.stop(first);
    mixer.setVolume(first, 0.0f);
    mixer.setPaused(first, true);
    EXPECT_TRUE(mixer.isActive(reused));
    EXPECT_EQ(mixMono(mixer, 4)[0], 0.125f);
}

TEST(Mixer, StopOwnerEndsEveryVoiceOfThatOwnerOnly) {
    Mixer mixer;
    const AudioClipPtr clip = constantClip(0.1f, 4800);
    const VoiceId a1 = mixer.play(clip, {.loop = true, .owner = 7});
    const VoiceId a2 = mixer.play(clip, {.oneShot = true, .owner = 7});
    const VoiceId b = mixer.play(clip, {.loop = true, .owner = 8});
    const VoiceId untagged = mixer.play(clip, {.loop = true});
    mixer.stopOwner(7);
    mixer.stopOwner(0);
    EXPECT_FALSE(mixer.isActive(a1));
    EXPECT_FALSE(mixer.isActive(a2));
    EXPECT_TRUE(mixer.isActive(b));
    EXPECT_TRUE(mixer.isActive(untagged));
    mixer.stopAll();
    EXPECT_FALSE(mixer.isActive(b));
    EXPECT_FALSE(mixer.isActive(untagged));
    for (float sample : mixMono(mixer, 16))
        ASSERT_EQ(sample, 0.0f);
}

struct RecordingObserver : VoiceObserver {
    std::vector<VoiceEvent> events;
    void onVoiceEvent(const VoiceEvent& event) override { events.push_back(event); }
};

TEST(Mixer, FullPoolStealsTheOldestOneShot) {
    Mixer mixer;
    RecordingObserver observer;
    mixer.setObserver(&observer);
    const AudioClipPtr clip = constantClip(0.01f, 48000);
    std::vector<VoiceId> voices;
    for (int i = 0; i < Mixer::kVoiceCount; ++i)
        voices.push_back(mixer.play(clip, {.oneShot = true}));
    mixMono(mixer, 64);

    const VoiceId newest = mixer.play(clip, {.oneShot = true});
    ASSERT_TRUE(newest.valid());
    EXPECT_FALSE(mixer.isActive(voices.front()));
    for (size_t i = 1; i < voices.size(); ++i)
        EXPECT_TRUE(mixer.isActive(voices[i]));
    EXPECT_EQ(mixer.activeVoiceCount(), Mixer::kVoiceCount);
    EXPECT_EQ(mixer.stats().stolenVoices, 1u);
    ASSERT_GE(observer.events.size(), 2u);
    EXPECT_EQ(observer.events[observer.events.size() - 2].kind, VoiceEventKind::Stolen);
    EXPECT_EQ(observer.events[observer.events.size() - 2].voice, voices.front());
    EXPECT_EQ(mixer.positionFrames(newest), 0);
}

TEST(Mixer, FullPoolOfLoopsDropsNewRequestsAndKeepsPlaying) {
    Mixer mixer;
    const AudioClipPtr clip = constantClip(0.01f, 480);
    std::vector<VoiceId> loops;
    for (int i = 0; i < Mixer::kVoiceCount; ++i)
        loops.push_back(mixer.play(clip, {.loop = true}));

    EXPECT_FALSE(mixer.play(clip, {.oneShot = true}).valid());
    EXPECT_FALSE(mixer.play(clip, {.loop = true}).valid());
    EXPECT_EQ(mixer.stats().droppedVoices, 2u);
    for (const VoiceId& voice : loops)
        EXPECT_TRUE(mixer.isActive(voice));
    settle(mixer);
    EXPECT_NEAR(mixMono(mixer, 1)[0], 0.01f * Mixer::kVoiceCount, 1e-4f);
}

TEST(Mixer, MixingAndAFullPoolNeverAllocate) {
    Mixer mixer;
    const AudioClipPtr clip = constantClip(0.01f, 48000);
    for (int i = 0; i < Mixer::kVoiceCount / 2; ++i)
        mixer.play(clip, {.loop = true});
    for (int i = 0; i < Mixer::kVoiceCount / 2; ++i)
        mixer.play(clip, {.oneShot = true});
    std::vector<float> out(2 * 4096);

    test::AllocationCounter counter;
    mixer.mix(out.data(), 4096, 2);
    const VoiceId stolen = mixer.play(clip, {.oneShot = true});
    for (int i = 0; i < Mixer::kVoiceCount; ++i)
        mixer.play(clip, {.loop = true});
    mixer.setVolume(stolen, 0.3f);
    mixer.setPitch(stolen, 1.5f);
    mixer.mix(out.data(), 4096, 2);
    mixer.stopAll();
    mixer.update();
    mixer.mix(out.data(), 4096, 2);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(stolen.valid());
}

TEST(Mixer, StopGetsThroughEvenWhenTheCommandRingWasFull) {
    Mixer mixer;
    const VoiceId voice = mixer.play(constantClip(0.5f, 480), {.loop = true});
    // No mixing meanwhile, as when the device stalls: commands pile up until the ring is full.
    for (int i = 0; i < 2 * Mixer::kCommandCapacity; ++i)
        mixer.setVolume(voice, (i % 2) ? 1.0f : 0.9f);
    EXPECT_GT(mixer.stats().droppedCommands, 0u);

    mixer.stop(voice);
    EXPECT_FALSE(mixer.isActive(voice));
    mixMono(mixer, 16);
    mixer.update();
    for (float sample : mixMono(mixer, 256))
        ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST(Mixer, ClipsOutliveTheirUseOnTheAudioThreadAndAreThenReleased) {
    Mixer mixer;
    std::atomic<bool> running{true};
    std::thread audio([&] {
        std::vector<float> out(2 * 128);
        while (running.load())
            mixer.mix(out.data(), 128, 2);
    });

    // Every clip is owned only by the mixer once played; a clip freed while the audio thread
    // still reads it shows up as a use-after-free under the address sanitizer.
    std::vector<std::weak_ptr<const AudioClip>> watched;
    std::vector<VoiceId> voices;
    for (int i = 0; i < 3000; ++i) {
        AudioClipPtr clip = constantClip(0.001f * static_cast<float>(i % 7), 64 + (i % 5) * 300);
        watched.push_back(clip);
        const bool loop = i % 3 == 0;
        voices.push_back(mixer.play(std::move(clip), {.loop = loop, .oneShot = !loop}));
        if (i % 4 == 1)
            mixer.stop(voices[static_cast<size_t>(i) / 2]);
        if (i % 10 == 0)
            mixer.update();
    }
    running.store(false);
    audio.join();

    mixer.stopAll();
    mixMono(mixer, 16);
    mixer.update();
    for (const auto& clip : watched)
        ASSERT_TRUE(clip.expired());
}

// Advancing without mixing must leave every voice where mixing would have: same ends, same
// wraps, same positions, paused voices held.
struct AdvanceCase {
    const char* name;
    int clipFrames;
    float pitch;
    bool loop, paused;
    int frames;
};

void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerAdvance : public testing::TestWithParam<AdvanceCase> {};

TEST_P(MixerAdvance, MovesVoicesOnExactlyAsMixingThem) {
    const AdvanceCase& c = GetParam();
    Mixer mixed, advanced;
    const AudioClipPtr clip = constantClip(0.5f, c.clipFrames);
    const VoiceParams params{.pitch = c.pitch, .loop = c.loop, .paused = c.paused};
    const VoiceId a = mixed.play(clip, params);
    const VoiceId b = advanced.play(clip, params);
    mixMono(mixed, c.frames);
    advanced.advance(c.frames);
    EXPECT_EQ(advanced.isActive(b), mixed.isActive(a));
    EXPECT_EQ(advanced.positionFrames(b), mixed.positionFrames(a));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerAdvance,
    testing::Values(AdvanceCase{"OneShotNotYetOver", 1000, 1.0f, false, false, 999},
                    AdvanceCase{"OneShotOverAtItsLastFrame", 1000, 1.0f, false, false, 1000},
                    AdvanceCase{"OneShotOverSoonerWhenPitchedUp", 1000, 2.5f, false, false, 400},
                    AdvanceCase{"LoopWrapsManyTimes", 700, 1.3f, true, false, 100000},
                    AdvanceCase{"LoopShorterThanOneStep", 3, 8.0f, true, false, 777},
                    AdvanceCase{"PausedVoiceHolds", 1000, 1.0f, false, true, 5000},
                    AdvanceCase{"LongSkipAtHighPitch", 48000, 8.0f, true, false, 3000000}),
    [](const testing::TestParamInfo<AdvanceCase>& info) { return info.param.name; });

TEST(Mixer, ClipWithoutSamplesPlaysSilentlyForItsLengthAndIsHeardOnceItHasThem) {
    Mixer mixer;
    auto pending = std::make_shared<AudioClip>("later", 1000);
    const VoiceId silent = mixer.play(pending, {});
    EXPECT_EQ(mixMono(mixer, 500)[499], 0.0f);
    EXPECT_EQ(mixer.positionFrames(silent), 500);
    mixMono(mixer, 500);
    EXPECT_FALSE(mixer.isActive(silent)) << "ended after its length, as with samples";

    ASSERT_TRUE(pending->supplySamples(std::vector<float>(1000, 0.25f)));
    EXPECT_FALSE(pending->supplySamples(std::vector<float>(1000, 0.5f))) << "samples come once";
    mixer.update();
    mixer.play(pending, {});
    settle(mixer);
    EXPECT_FLOAT_EQ(mixMono(mixer, 10)[9], 0.25f);
}

}  // namespace
}  // namespace tv
