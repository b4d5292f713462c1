#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/audio_clip.hpp"

namespace tv {

/// Names one voice of the mixer. Generation-checked: an id whose voice has ended, been stopped
/// or been stolen simply stops matching, so holding one across frames is always safe.
struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;  ///< 0 means "no voice"
    bool valid() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

/// How a voice starts.
struct VoiceParams {
    float volume = 1.0f;   ///< gain, 0..1 (clamped)
    float pitch = 1.0f;    ///< playback rate, 1 = as recorded; clamped to Mixer::kMinPitch..kMaxPitch
    bool loop = false;     ///< wrap to the start instead of ending
    bool paused = false;   ///< start held at the first frame
    bool oneShot = false;  ///< fire-and-forget; only these voices are stolen when the pool is full
    uint32_t owner = 0;    ///< free tag (a source's id) so stopOwner() can silence everything it started
};

/// What happened to a voice, reported on the game thread to the mixer's observer.
enum class VoiceEventKind {
    Started,  ///< play() gave it a voice
    Stopped,  ///< stop(), stopOwner() or stopAll() ended it
    Ended,    ///< a clip without loop ran out (seen by update())
    Stolen,   ///< a newer one-shot took its voice
    Dropped,  ///< play() found no voice to use; `voice` is invalid
};

/// One entry of the mixer's event stream. `clip` is valid only during the call.
struct VoiceEvent {
    VoiceEventKind kind = VoiceEventKind::Started;
    VoiceId voice;
    const AudioClip* clip = nullptr;
    VoiceParams params;
};

/// Receives voice events on the game thread (tests and the headless backend record them).
class VoiceObserver {
  public:
    virtual ~VoiceObserver() = default;
    /// Called from play(), stop*() and update(); never from mix().
    virtual void onVoiceEvent(const VoiceEvent& event) = 0;
};

/// Counters for diagnostics; they only grow.
struct MixerStats {
    uint64_t stolenVoices = 0;     ///< one-shots cut short to make room
    uint64_t droppedVoices = 0;    ///< play() requests refused, every voice busy with a non-one-shot
    uint64_t droppedCommands = 0;  ///< commands lost because the audio thread fell 1024 behind
};

/// Sums up to kVoiceCount mono voices into an interleaved float stream.
///
/// Threads: every member except mix() belongs to the game thread. mix() belongs to the one
/// thread that pulls audio (the device callback, or the game thread itself when headless).
/// The game thread talks to it through a fixed single-producer/single-consumer ring of
/// commands, and the audio thread answers through per-voice atomics; neither side ever
/// waits for the other, and mix() neither locks nor allocates.
///
/// Clip lifetime: the audio thread reads clips through plain pointers while the game thread
/// holds the owning references. A reference the game thread lets go of (stop, steal) is parked
/// beside the command that tells the audio thread to stop reading it, and released on the
/// game thread once the audio thread has consumed that command.
class Mixer {
  public:
    static constexpr int kVoiceCount = 64;         ///< voices in the fixed pool
    static constexpr int kCommandCapacity = 1024;  ///< commands in flight before new ones are dropped
    static constexpr int kBlockFrames = 256;       ///< frames mixed per inner pass (stack-free scratch)
    static constexpr int kRampFrames = 128;        ///< frames a full 0..1 gain change is spread over
    static constexpr float kMinPitch = 0.05f;      ///< slowest playback rate
    static constexpr float kMaxPitch = 8.0f;       ///< fastest playback rate
    static constexpr float kSoftClipKnee = 0.8f;   ///< output level above which peaks are rounded off

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Starts `clip` on a free voice. When every voice is busy the oldest one-shot is stolen;
    /// when none is a one-shot the request is dropped and an invalid id comes back.
    VoiceId play(AudioClipPtr clip, const VoiceParams& params = {});
    /// Ends the voice at once. Stale ids are ignored.
    void stop(VoiceId voice);
    /// Ends every voice started with this owner tag (0 matches nothing).
    void stopOwner(uint32_t owner);
    /// Ends every voice.
    void stopAll();
    /// Holds or releases the voice where it is.
    void setPaused(VoiceId voice, bool paused);
    /// Gain 0..1 (clamped), reached over a short ramp so it never clicks.
    void setVolume(VoiceId voice, float volume);
    /// Playback rate, kMinPitch..kMaxPitch (clamped).
    void setPitch(VoiceId voice, float pitch);
    /// Whether the voice wraps at its end.
    void setLoop(VoiceId voice, bool loop);

    /// True from play() until the voice ends or is stopped; a paused voice is still active.
    bool isActive(VoiceId voice) const;
    /// True while the voice is active and held.
    bool isPaused(VoiceId voice) const;
    /// Frames into its clip the voice stood at the end of the last mix, or -1 once it is gone.
    int64_t positionFrames(VoiceId voice) const;
    /// Voices in use (ended voices count until update() collects them).
    int activeVoiceCount() const;

    /// Engine-wide gain applied after the voices are summed, 0 silent .. 1 full (clamped).
    void setListenerVolume(float volume);
    /// The gain last set by setListenerVolume().
    float listenerVolume() const { return listenerTarget_.load(std::memory_order_relaxed); }

    /// Game thread, once a frame: collects voices that ran out and releases clips the audio
    /// thread has finished reading.
    void update();

    /// Observer for voice events; nullptr for none. Not owned.
    void setObserver(VoiceObserver* observer) { observer_ = observer; }
    MixerStats stats() const { return stats_; }

    /// Audio thread: writes `frames` interleaved frames of `channels` samples (1..8) to `out`,
    /// every channel the same. Real-time safe: no locks, no allocation, bounded work. A voice
    /// whose clip has no samples (yet) plays silence for its length.
    void mix(float* out, int frames, int channels) noexcept;
    /// Audio thread, instead of mix() where nobody listens: moves every voice on by `frames`
    /// (>= 0) exactly as mixing them would (one-shots end, loops wrap, ramps land), reading no
    /// sample and writing nothing. Cost per call does not grow with `frames`.
    void advance(int64_t frames) noexcept;

  private:
    enum class CommandType : uint8_t { Start, Stop, Pause, Volume, Pitch, Loop };
    struct Command {
        CommandType type = CommandType::Stop;
        uint32_t slot = 0;
        uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        float value = 0.0f;  // volume or pitch
        float pitch = 1.0f;  // Start only
        bool flag = false;   // loop or paused
        bool paused = false;
    };
    // Game-thread view of a voice.
    struct SlotState {
        AudioClipPtr clip;
        VoiceParams params;
        uint64_t startOrder = 0;
        uint32_t generation = 0;
        bool inUse = false;
        bool stopPending = false;  // stop() could not be queued yet; retried by update()
    };
    // Audio-thread view of a voice.
    struct LiveVoice {
        const AudioClip* clip = nullptr;
        uint64_t length = 0;    // frames in 32.32 fixed point
        uint64_t position = 0;  // 32.32 fixed point
        uint64_t step = 0;      // 32.32 fixed point per output frame
        uint32_t generation = 0;
        float gain = 0.0f;
        float targetGain = 0.0f;
        bool active = false;
        bool loop = false;
        bool paused = false;
    };

    const SlotState* findSlot(VoiceId voice) const;
    SlotState* findSlot(VoiceId voice);
    int claimSlot();
    int oldestOneShot() const;
    bool push(const Command& command);
    bool push(const Command& command, AudioClipPtr& retired);
    void endSlot(int slot, VoiceEventKind why);
    void notify(VoiceEventKind kind, VoiceId voice, const AudioClip* clip, const VoiceParams& params);
    void releaseRetired();

    void drainCommands() noexcept;
    void apply(const Command& command) noexcept;
    void mixVoice(LiveVoice& voice, int slot, float* acc, int frames) noexcept;
    void skipVoice(LiveVoice& voice, int slot, int64_t frames) noexcept;
    void finishVoice(LiveVoice& voice, int slot) noexcept;
    void writeOutput(const float* acc, float* out, int frames, int channels) noexcept;
    void publishPositions() noexcept;

    // Game thread.
    std::array<SlotState, kVoiceCount> slots_{};
    uint64_t startCounter_ = 0;
    uint64_t writeCount_ = 0;
    uint64_t releasedCount_ = 0;
    MixerStats stats_{};
    VoiceObserver* observer_ = nullptr;
    std::array<AudioClipPtr, kCommandCapacity> retired_{};

    // Shared between the threads.
    std::array<Command, kCommandCapacity> ring_{};
    std::atomic<uint64_t> published_{0};  // commands written
    std::atomic<uint64_t> consumed_{0};   // commands applied by the audio thread
    std::array<std::atomic<uint32_t>, kVoiceCount> endedGeneration_{};
    std::array<std::atomic<uint64_t>, kVoiceCount> position_{};  // generation << 32 | frame
    std::atomic<float> listenerTarget_{1.0f};

    // Audio thread.
    std::array<LiveVoice, kVoiceCount> voices_{};
    std::array<float, kBlockFrames> scratch_{};
    float listenerGain_ = 1.0f;
};

}  // namespace tv
