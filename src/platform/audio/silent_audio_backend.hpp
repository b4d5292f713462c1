#pragma once
#include <array>
#include <deque>
#include <string>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/mixer.hpp"

namespace tv {

/// One voice event as the silent backend wrote it down.
struct RecordedVoiceEvent {
    VoiceEventKind kind = VoiceEventKind::Started;
    std::string clipName;
    float volume = 1.0f;  ///< 0..1
    bool loop = false;
    bool oneShot = false;
    uint32_t owner = 0;
    double time = 0.0;  ///< seconds of audio advanced when it happened
};

/// Headless backend: no device, but time still passes for the voices. advance() moves every
/// voice on by the frame's worth of audio without mixing it (nobody hears it), so one-shots end
/// and loops wrap exactly as they would on a speaker, and it keeps what was started and stopped
/// for tests and reports. Asked to, it mixes the audio after all, to report its peak.
class SilentAudioBackend final : public AudioBackend, private VoiceObserver {
  public:
    /// Events kept before the oldest are forgotten.
    static constexpr size_t kMaxEvents = 4096;

    /// `measurePeaks`: mix each advance() into a scratch buffer so that lastPeak() has a value.
    explicit SilentAudioBackend(bool measurePeaks = false) : measurePeaks_(measurePeaks) {}
    ~SilentAudioBackend() override;

    bool start(Mixer& mixer) override;
    void stop() override;
    void advance(double seconds) override;
    bool isSilent() const override { return true; }
    std::string_view name() const override { return "silent"; }

    /// Largest absolute output sample of the last advance(), 0..1: what a speaker would have had.
    /// Always 0 unless made with `measurePeaks`.
    float lastPeak() const { return lastPeak_; }
    /// Seconds of audio mixed since start().
    double elapsedSeconds() const { return static_cast<double>(framesMixed_) / kAudioSampleRate; }
    /// Voice events since start() or clearEvents(), oldest first.
    const std::deque<RecordedVoiceEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

  private:
    void onVoiceEvent(const VoiceEvent& event) override;

    Mixer* mixer_ = nullptr;
    std::deque<RecordedVoiceEvent> events_;
    std::array<float, Mixer::kBlockFrames> scratch_{};
    double pendingFrames_ = 0.0;
    int64_t framesMixed_ = 0;
    float lastPeak_ = 0.0f;
    bool measurePeaks_ = false;
};

}  // namespace tv
