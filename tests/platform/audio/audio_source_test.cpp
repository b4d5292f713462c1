/*
 * Checks how AudioSource components start, hold and end voices in the mixer, without a sound
 * device. The fixture's silent backend still mixes and keeps the last peak and a list of voice
 * events, so a test sets up a source, runs the engine for a while and reads what would have been
 * heard. Its clips hold one constant value, which makes the peak that value times the gains in
 * force. The AudioSystem tests use a bare engine instead and look at the clip library and at
 * installing audio.
 */
#include "platform/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include "audio_test_util.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/silent_audio_backend.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace tv {
namespace {

using test::constantClip;

// A headless engine whose audio has two known clips: "tone" (1 s at 0.5) and "blip" (0.1 s at 0.25).
class AudioEngineTest : public ::testing::Test {
  protected:
    AudioEngineTest() {
        auto backend = std::make_unique<SilentAudioBackend>(true);  // mixes, so that peaks can be read
        // Taken before the backend is moved into the AudioSystem; from then on this pointer only
        // observes.
        silent = backend.get();
        ClipLibrary clips;
        clips.add(constantClip(0.5f, kAudioSampleRate, "tone"));
        clips.add(constantClip(0.25f, kAudioSampleRate / 10, "blip"));
        system = &engine.addSubsystem(std::make_unique<AudioSystem>(std::move(backend), std::move(clips)));
        // Gives addSource() a loaded scene to create its objects in.
        engine.loadSceneNow("Test", [](Scene&) {});
    }

    // The clip is named after the component joined a running scene, so nothing sounds until a test
    // calls play().
    AudioSource& addSource(const char* object, const char* clip) {
        AudioSource& source = engine.scene().createObject(object).addComponent<AudioSource>();
        source.clip = clip;
        return source;
    }
    void run(float seconds) { engine.runFor(seconds); }
    // Peak of the latest mix, so a change shows up here only after a further run().
    float peak() const { return silent->lastPeak(); }
    // Counts over all events since the backend was made, not just those of the last run.
    int count(VoiceEventKind kind) const {
        int n = 0;
        for (const auto& event : silent->events())
            n += event.kind == kind ? 1 : 0;
        return n;
    }

    Engine engine;
    SilentAudioBackend* silent = nullptr;
    AudioSystem* system = nullptr;
};

TEST_F(AudioEngineTest, SourcePlaysPausesResumesAndStops) {
    AudioSource& source = addSource("Car", "tone");
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    run(0.1f);
    EXPECT_FLOAT_EQ(peak(), 0.5f);

    source.pause();
    EXPECT_FALSE(source.isPlaying());
    run(0.1f);
    EXPECT_EQ(peak(), 0.0f);

    // On a paused source play() resumes, just as unPause() does.
    source.play();
    EXPECT_TRUE(source.isPlaying());
    run(0.1f);
    EXPECT_FLOAT_EQ(peak(), 0.5f);

    source.stop();
    EXPECT_FALSE(source.isPlaying());
    run(0.1f);
    EXPECT_EQ(peak(), 0.0f);
    // Stopping gives the voice back to the mixer instead of keeping a silent one.
    EXPECT_EQ(system->mixer().activeVoiceCount(), 0);
}

TEST_F(AudioEngineTest, PausedSourceContinuesWhereItWasHeld) {
    AudioSource& source = addSource("Music", "tone");
    source.play();
    run(0.5f);
    source.pause();
    // Twice the length of the clip: if the held time counted, the clip would be over long before
    // the check below.
    run(2.0f);
    source.unPause();
    run(0.4f);
    EXPECT_TRUE(source.isPlaying()) << "0.9 s of a 1 s clip have played";
    // Brings the time played to 0.5 + 0.4 + 0.2 = 1.1 s, past the end of the clip.
    run(0.2f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioEngineTest, PlayOnASoundingSourceStartsItAgainFromTheBeginning) {
    AudioSource& horn = addSource("HornButton", "tone");
    horn.play();
    run(0.6f);
    horn.play();
    // Now 1.2 s after the first play() but only 0.6 s into the second, so the horn sounds only if
    // it began again. The last 0.5 s takes it to 1.1 s and ends it.
    run(0.6f);
    EXPECT_TRUE(horn.isPlaying());
    run(0.5f);
    EXPECT_FALSE(horn.isPlaying());
    EXPECT_EQ(count(VoiceEventKind::Started), 2);
}

TEST_F(AudioEngineTest, FieldChangesReachTheSoundingVoice) {
    AudioSource& source = addSource("Engine", "tone");
    source.play();
    run(0.1f);
    // Only the field is written; the voice follows during the next run, giving 0.5 * 0.25 = 0.125.
    source.volume = 0.25f;
    run(0.1f);
    EXPECT_FLOAT_EQ(peak(), 0.125f);

    // 0.2 s of the clip have played at normal speed. At double speed 0.35 s covers another 0.7 s,
    // reaching 0.9 s, and the 0.1 s after that runs past the end.
    source.pitch = 2.0f;
    run(0.35f);
    EXPECT_TRUE(source.isPlaying());
    run(0.1f);
    EXPECT_FALSE(source.isPlaying()) << "at double speed the 1 s clip lasts about 0.55 s here";

    source.loop = true;
    source.pitch = 1.0f;
    source.play();
    // Three times the clip's length, so the source can still be playing only because it loops.
    run(3.0f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioEngineTest, OneShotsPlayBesideTheMainVoiceScaledByTheSourceVolume) {
    AudioSource& car = addSource("AICar", "tone");
    car.volume = 0.8f;
    car.playOneShot(system->clip("blip"), 0.5f);
    EXPECT_FALSE(car.isPlaying()) << "a one-shot is not the main voice";
    ASSERT_EQ(silent->events().size(), 1u);
    // The source's volume times the one given to the call: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(silent->events()[0].volume, 0.4f);
    EXPECT_TRUE(silent->events()[0].oneShot);
    // Longer than the 0.1 s blip, so the one-shot finishes by itself and is reported as Ended, not
    // Stopped.
    run(0.2f);
    EXPECT_EQ(count(VoiceEventKind::Ended), 1);

    // stop() silences one-shots too.
    car.playOneShot(system->clip("tone"));
    car.play();
    car.stop();
    run(0.05f);
    // The one-shot and the main voice; the earlier blip had ended by itself and does not count
    // here.
    EXPECT_EQ(count(VoiceEventKind::Stopped), 2);
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(AudioEngineTest, PlayOnAwakeFollowsTheObjectsActiveSwitch) {
    // The fields are filled in while the scene is being built, before its objects wake. Both
    // sources therefore start by themselves, with no call to play().
    engine.loadSceneNow("Menu", [](Scene& scene) {
        AudioSource& music = scene.createObject("MainMenuSound").addComponent<AudioSource>();
        music.clip = "tone";
        music.loop = true;
        scene.createObject("SelectBtnSound").addComponent<AudioSource>().clip = "blip";
    });
    GameObject* music = engine.scene().findPath("MainMenuSound");
    ASSERT_NE(music, nullptr);
    AudioSource* source = music->getComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(engine.scene().findPath("SelectBtnSound")->getComponent<AudioSource>()->isPlaying());

    music->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Also outlasts the 0.1 s blip of the other source, which would otherwise keep the peak above
    // zero.
    run(0.2f);
    EXPECT_EQ(peak(), 0.0f);

    // Waking again starts the music once more, again without a call to play().
    music->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    run(0.1f);
    EXPECT_FLOAT_EQ(peak(), 0.5f);
}

TEST_F(AudioEngineTest, SwitchedOffSourceIsSilentAndRefusesToPlay) {
    AudioSource& source = addSource("Car", "tone");
    source.play();
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    // A disabled source ignores play(), so no voice may be left in the mixer either.
    source.play();
    EXPECT_FALSE(source.isPlaying());
    run(0.1f);
    EXPECT_EQ(peak(), 0.0f);
    EXPECT_EQ(system->mixer().activeVoiceCount(), 0);
}

TEST_F(AudioEngineTest, DestroyingTheObjectStopsEveryVoiceItStarted) {
    AudioSource& source = addSource("TrafficCar", "tone");
    source.loop = true;
    source.play();
    // Neither voice can run out in this test: the main one loops and the one-shot is 1 s long.
    // Both Stopped events must come from destroying the object.
    source.playOneShot(system->clip("tone"));
    run(0.1f);
    source.gameObject().destroy();
    run(0.1f);
    EXPECT_EQ(count(VoiceEventKind::Stopped), 2);
    EXPECT_EQ(system->mixer().activeVoiceCount(), 0);
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(AudioEngineTest, LoadingASceneStopsTheOldScenesSounds) {
    addSource("Music", "tone").play();
    run(0.1f);
    // The tone still had 0.9 s to go, so only the scene change can have ended it.
    engine.loadSceneNow("Other", [](Scene&) {});
    run(0.1f);
    EXPECT_EQ(system->mixer().activeVoiceCount(), 0);
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(AudioEngineTest, ListenerVolumeZeroSilencesTheMixAndOutlivesSceneLoads) {
    AudioSource& music = addSource("Music", "tone");
    music.loop = true;
    music.play();
    run(0.1f);
    EXPECT_FLOAT_EQ(peak(), 0.5f);

    engine.setListenerVolume(0.0f);
    run(0.1f);
    EXPECT_EQ(peak(), 0.0f);
    EXPECT_TRUE(music.isPlaying()) << "silenced, not stopped";

    // The listener volume belongs to the engine and not to the scene, so the new music starts by
    // itself but stays unheard.
    engine.loadSceneNow("Level1", [](Scene& scene) {
        AudioSource& next = scene.createObject("Music").addComponent<AudioSource>();
        next.clip = "tone";
        next.loop = true;
    });
    run(0.1f);
    EXPECT_EQ(peak(), 0.0f);
    EXPECT_EQ(system->mixer().listenerVolume(), 0.0f);

    // Nothing is played again here: a peak of 0.5 shows that the new scene's music was running all
    // along.
    engine.setListenerVolume(1.0f);
    run(0.1f);
    EXPECT_FLOAT_EQ(peak(), 0.5f);
}

TEST_F(AudioEngineTest, TimeScaleZeroDoesNotHoldSoundBack) {
    AudioSource& source = addSource("Car", "blip");
    source.play();
    engine.setTimeScale(0.0f);
    // Twice the length of the blip in real time, while no game time passes.
    run(0.2f);
    EXPECT_FALSE(source.isPlaying()) << "sound runs on real time, frozen game or not";
}

TEST_F(AudioEngineTest, FieldsAndOperationsAreReachableByName) {
    // The empty clip is replaced through the type's field table, the way code that knows only the
    // names would do it.
    AudioSource& source = addSource("Speaker", "");
    const TypeInfo& type = source.type();
    for (const char* field : {"clip", "volume", "pitch", "loop", "playOnAwake"}) {
        EXPECT_NE(type.field(field), nullptr) << field;
    }
    // An assertion that ends the test, as everything after it depends on the clip having been
    // written.
    ASSERT_TRUE(type.field("clip")->write(source, Value(std::string("blip"))));
    ASSERT_TRUE(type.field("volume")->write(source, Value(0.5f)));
    EXPECT_TRUE(source.callOperation("play"));
    EXPECT_TRUE(source.isPlaying());
    run(0.05f);
    // The clip's 0.25 times the volume of 0.5 written by name.
    EXPECT_FLOAT_EQ(peak(), 0.125f);
    EXPECT_TRUE(source.callOperation("stop"));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioEngineTest, MissingClipIsReportedOnceAndPlaysNothing) {
    AudioSource& source = addSource("Speaker", "no-such-sound");
    source.play();
    source.play();
    EXPECT_FALSE(source.isPlaying());
    // Adds up each line's count, so a repeated warning folded into one log line would still be
    // noticed. Two calls to play() must give 1.
    int warnings = 0;
    for (const LogLine& line : engine.log().lines()) {
        if (line.text.find("no-such-sound") != std::string::npos)
            warnings += line.count;
    }
    EXPECT_EQ(warnings, 1);
}

TEST(AudioSystem, BareEngineGetsSilentAudioWithEveryGameSoundByName) {
    Engine engine;
    // The first call sets the audio up by itself, with silent output; later calls return the same
    // system.
    AudioSystem& system = audio(engine);
    EXPECT_EQ(&audio(engine), &system);
    EXPECT_TRUE(system.backend().isSilent());
    for (const char* name :
         {"engine", "horn", "nitro", "crash", "click", "back", "beep", "go", "music1", "music2", "music3"}) {
        const AudioClipPtr clip = system.clip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(system.clip(name), clip) << "made once, then kept";
    }
    // An unknown name gives null rather than some default clip.
    EXPECT_EQ(system.clip("music4"), nullptr);
}

TEST(AudioSystem, SilentInstallGivesEveryClipByNameAndLengthWithoutMakingAnyAndIsDoneOnce) {
    Engine engine;
    AudioSystem& system = installAudio(engine, AudioOutput::Silent);
    // The same eleven names as in the test above.
    EXPECT_EQ(system.clips().size(), 11u);
    for (const AudioClipPtr& clip : system.clips().clips()) {
        EXPECT_FALSE(clip->hasSamples()) << clip->name() << ": nothing is heard headless, so nothing is made";
        EXPECT_EQ(clip->frames(), Synth::lengthOf(clip->name()));
    }
    // Asks for a real device, but the system already installed is returned and stays silent.
    EXPECT_EQ(&installAudio(engine, AudioOutput::Device), &system);
    EXPECT_EQ(system.backend().name(), "silent");
}

// Headless, a source keeps its play state, clip and volume as with sound: its music loops on,
// its one-shot ends when its length has passed.
TEST(AudioSystem, SourcesOnStandInClipsKeepTheirStateAsWithSound) {
    Engine engine;
    installAudio(engine, AudioOutput::Silent);
    engine.loadSceneNow("Test", [](Scene&) {});
    AudioSource& music = engine.scene().createObject("Music").addComponent<AudioSource>();
    music.clip = "music1";
    music.loop = true;
    music.volume = 0.3f;
    music.play();
    AudioSource& beep = engine.scene().createObject("Beep").addComponent<AudioSource>();
    beep.clip = "beep";  // 0.25 s
    beep.play();
    // Stops 0.05 s before the end of the beep; the 0.1 s that follows carries it past the end.
    engine.runFor(0.2f);
    EXPECT_TRUE(beep.isPlaying());
    engine.runFor(0.1f);
    EXPECT_FALSE(beep.isPlaying()) << "ended once its length had passed";
    engine.runFor(70.0f);  // longer than the track: it wraps
    EXPECT_TRUE(music.isPlaying());
    // Wrapping around leaves the clip and the volume as they were set.
    EXPECT_EQ(music.clipAsset()->name(), "music1");
    EXPECT_FLOAT_EQ(music.volume, 0.3f);
}

}  // namespace
}  // namespace tv
