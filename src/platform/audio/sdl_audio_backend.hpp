#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/silent_audio_backend.hpp"

namespace tv {

/// Plays the mix on the default sound device through SDL's audio callback. When there is no
/// device (no sound card, a server that is not running, or a driver such as "dummy" that
/// only pretends) it writes one log line and carries on as a SilentAudioBackend, so a game
/// without sound still runs with the same timing.
class SdlAudioBackend final : public AudioBackend {
  public:
    /// Frames the device asks for per callback: about 10.7 ms at 48 kHz.
    static constexpr int kDeviceBufferFrames = 512;

    /// `log` receives the one line about a missing device; empty writes to stderr.
    explicit SdlAudioBackend(AudioLogSink log = {});
    ~SdlAudioBackend() override;

    /// Opens the device, or falls back to silence; true either way.
    bool start(Mixer& mixer) override;
    void stop() override;
    void advance(double seconds) override;
    bool isSilent() const override { return device_ == 0; }
    std::string_view name() const override { return name_; }

    /// The stand-in used while there is no device (its events and peaks, for tests).
    const SilentAudioBackend& fallback() const { return fallback_; }

  private:
    static void onDeviceCallback(void* user, uint8_t* stream, int bytes);
    void fallBack(const std::string& reason);

    AudioLogSink log_;
    SilentAudioBackend fallback_;
    Mixer* mixer_ = nullptr;
    uint32_t device_ = 0;
    int channels_ = 2;
    bool subsystemOpen_ = false;
    std::string name_ = "sdl";
};

}  // namespace tv
