#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/clip_library.hpp"
#include "platform/audio/mixer.hpp"
#include "platform/core/subsystem.hpp"

namespace tv {

class AudioSource;
class Engine;

/// Where the engine's sound goes.
enum class AudioOutput {
    Device,  ///< the sound card through SDL, silent with one log line when there is none
    Silent,  ///< headless: voices run in time but nothing is mixed or made to be heard
};

class BackgroundSynth;

/// The engine's audio: owns the mixer and its backend, keeps the game's clips, carries the
/// engine-wide listener volume into the mix every frame and lets live sources push their
/// field changes once a frame, after all game logic has run.
class AudioSystem : public Subsystem {
  public:
    /// Takes a backend (started here) and the clips; clips missing from `clips` that the
    /// synthesizer knows are made the first time they are asked for.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend, ClipLibrary clips = {});
    /// Takes a backend and a synthesizer already making every clip in the background.
    AudioSystem(std::unique_ptr<AudioBackend> backend, std::unique_ptr<BackgroundSynth> synth);
    ~AudioSystem() override;

    /// The clip called `name` ("engine", "horn", "nitro", "crash", "click", "back", "beep",
    /// "go", "music1".."music3", or one added by addClip), or nullptr when there is none.
    AudioClipPtr clip(std::string_view name);
    /// Makes a clip findable by name (scene content or tests), replacing one of the same name.
    void addClip(AudioClipPtr clip) { clips_.add(std::move(clip)); }
    const ClipLibrary& clips() const { return clips_; }

    Mixer& mixer() { return *mixer_; }
    const Mixer& mixer() const { return *mixer_; }
    AudioBackend& backend() { return *backend_; }

    /// Audio catches up with the frame's real time (time scale does not slow sound down).
    void onFrameBegin(Engine& engine) override;
    /// Listener volume and source fields reach the mix.
    void onFrameEnd(Engine& engine) override;

    // Used by AudioSource; not for game logic.
    uint32_t newOwnerTag() { return ++ownerTags_; }
    void registerSource(AudioSource& source);
    void unregisterSource(AudioSource& source);

  private:
    void reportDroppedVoices(Engine& engine);

    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioBackend> backend_;
    ClipLibrary clips_;
    std::unique_ptr<BackgroundSynth> synth_;  ///< still filling the clips' samples, in a window
    std::vector<AudioSource*> sources_;
    uint32_t ownerTags_ = 0;
    uint64_t reportedDrops_ = 0;
};

/// Installs the engine's audio once at start-up and opens the output. For a device, every clip
/// is made on a worker thread while the game starts; silent, the clips are stand-ins of the right
/// lengths and nothing is made or mixed. A second call returns the system already installed.
AudioSystem& installAudio(Engine& engine, AudioOutput output);

/// The engine's audio, for the audio module's own components. A bare engine (engine tests, tools)
/// gets a silent one on first use, whose clips are made one by one as they are asked for; game
/// code reaches the audio through platform().audio.
AudioSystem& audio(Engine& engine);

}  // namespace tv
