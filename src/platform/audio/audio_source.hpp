#pragma once
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/mixer.hpp"
#include "platform/core/component.hpp"

namespace tv {

class AudioSystem;

/// A sound source on a scene object: one main voice that play(), pause() and stop() control,
/// plus any number of fire-and-forget one-shots. Everything it started stops when the
/// component or its object is switched off or destroyed. Field changes (volume, pitch, loop)
/// reach a sounding voice at the end of the frame.
class AudioSource : public Behaviour<AudioSource> {
  public:
    static constexpr const char* kTypeName = "AudioSource";
    static void describe(TypeBuilder<AudioSource>& t);

    /// Name of the clip in the engine's library; setClip() sets it too.
    std::string clip;
    /// Gain of the main voice and scale of one-shots, 0..1.
    float volume = 1.0f;
    /// Playback rate, 0.05..8; 1 as recorded (engine sounds follow the revs with it).
    float pitch = 1.0f;
    /// The main voice wraps at its end.
    bool loop = false;
    /// Starts the clip each time the source comes on (scene load, object shown).
    bool playOnAwake = true;

    /// Uses `clip` for the main voice from the next play(); nullptr clears it.
    void setClip(AudioClipPtr clip);
    /// The clip the main voice uses, looked up by name when needed; nullptr when there is none.
    AudioClipPtr clipAsset();

    /// Resumes a paused voice, otherwise starts the clip from its beginning (restarting it if
    /// it is sounding).
    void play();
    /// Holds the main voice where it is; play() or unPause() continues it.
    void pause();
    /// Continues a paused main voice; does nothing otherwise.
    void unPause();
    /// Ends the main voice and every one-shot of this source.
    void stop();
    /// Plays `clip` once on a voice of its own at `volumeScale` (0..1) times `volume`; it does
    /// not touch the main voice and ends by itself.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    /// True while the main voice sounds: false before play(), once paused, stopped or ended.
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Used by AudioSystem once a frame; not for game logic.
    void syncVoice(Mixer& mixer);
    size_t registryIndex = static_cast<size_t>(-1);

  private:
    AudioSystem& system();
    AudioSystem* existingSystem() const;
    void silence();

    AudioClipPtr asset_;
    VoiceId voice_;
    uint32_t owner_ = 0;
    bool paused_ = false;
    bool warnedNoClip_ = false;
};

}  // namespace tv
