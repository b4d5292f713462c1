#include "platform/audio/silent_audio_backend.hpp"

#include <gtest/gtest.h>

#include "audio_test_util.hpp"

namespace tv {
namespace {

using test::constantClip;

TEST(SilentAudioBackend, AdvancingTimeEndsAOneShotWhenItsLengthHasPassed) {
    Mixer mixer;
    SilentAudioBackend backend;
    ASSERT_TRUE(backend.start(mixer));
    const VoiceId voice = mixer.play(constantClip(0.5f, kAudioSampleRate / 2), {.oneShot = true});

    // Thirty 60 Hz frames are exactly half a second: the fractions of a frame must add up.
    for (int frame = 0; frame < 29; ++frame)
        backend.advance(1.0 / 60.0);
    EXPECT_TRUE(mixer.isActive(voice));
    EXPECT_EQ(mixer.positionFrames(voice), 29 * 800);
    backend.advance(1.0 / 60.0);
    EXPECT_FALSE(mixer.isActive(voice));
    EXPECT_DOUBLE_EQ(backend.elapsedSeconds(), 0.5);
}

TEST(SilentAudioBackend, IgnoresZeroAndNegativeStepsAndWorksOnlyWhileStarted) {
    Mixer mixer;
    SilentAudioBackend backend;
    const VoiceId voice = mixer.play(constantClip(0.5f, 100));
    backend.advance(1.0);
    EXPECT_TRUE(mixer.isActive(voice)) << "not started: nothing may be pulled";
    backend.start(mixer);
    backend.advance(0.0);
    backend.advance(-1.0);
    EXPECT_TRUE(mixer.isActive(voice));
    backend.advance(0.01);
    EXPECT_FALSE(mixer.isActive(voice));
    backend.stop();
    backend.stop();
}

TEST(SilentAudioBackend, RecordsWhatWasStartedStoppedAndEnded) {
    Mixer mixer;
    SilentAudioBackend backend;
    backend.start(mixer);
    const VoiceId horn =
        mixer.play(constantClip(0.1f, 48000, "horn"), {.volume = 0.8f, .loop = true, .owner = 3});
    mixer.play(constantClip(0.1f, 480, "click"), {.volume = 0.2f, .oneShot = true});
    backend.advance(0.1);
    mixer.stop(horn);
    mixer.update();

    const auto& events = backend.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, VoiceEventKind::Started);
    EXPECT_EQ(events[0].clipName, "horn");
    EXPECT_FLOAT_EQ(events[0].volume, 0.8f);
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[0].owner, 3u);
    EXPECT_EQ(events[1].clipName, "click");
    EXPECT_TRUE(events[1].oneShot);
    EXPECT_EQ(events[2].kind, VoiceEventKind::Stopped);
    EXPECT_EQ(events[2].clipName, "horn");
    EXPECT_DOUBLE_EQ(events[2].time, 0.1);
    EXPECT_EQ(events[3].kind, VoiceEventKind::Ended);
    EXPECT_EQ(events[3].clipName, "click");
}

TEST(SilentAudioBackend, PeakShowsWhatASpeakerWouldHaveHadUnderTheListenerVolume) {
    Mixer mixer;
    SilentAudioBackend backend(true);
    backend.start(mixer);
    mixer.play(constantClip(0.5f, 480), {.loop = true});
    backend.advance(0.05);
    EXPECT_FLOAT_EQ(backend.lastPeak(), 0.5f);

    mixer.setListenerVolume(0.0f);
    backend.advance(0.05);
    backend.advance(0.05);
    EXPECT_EQ(backend.lastPeak(), 0.0f);
}

TEST(SilentAudioBackend, KeepsTimeWithoutMixingUnlessAskedToMeasure) {
    Mixer mixer;
    SilentAudioBackend backend;
    backend.start(mixer);
    mixer.play(constantClip(0.5f, 480), {.loop = true});
    backend.advance(0.05);
    EXPECT_EQ(backend.lastPeak(), 0.0f) << "nothing mixed";
    EXPECT_DOUBLE_EQ(backend.elapsedSeconds(), 0.05);
}

}  // namespace
}  // namespace tv
