#pragma once
#include <functional>
#include <string_view>

namespace tv {

class Mixer;

/// Where log lines of the audio layer go; the engine routes them into its own log.
using AudioLogSink = std::function<void(std::string_view line)>;

/// Pulls mixed audio out of a Mixer: from a sound device, or from nothing at all.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    /// Begins pulling from `mixer`, which must outlive stop(). False if nothing could be opened.
    virtual bool start(Mixer& mixer) = 0;
    /// Stops pulling; after it returns the mixer is no longer touched. Safe to call twice.
    virtual void stop() = 0;
    /// Game thread, once a frame, with the real (unscaled) frame step in seconds (>= 0):
    /// a backend without a device mixes that much time itself.
    virtual void advance(double seconds) = 0;
    /// True when no sound reaches a speaker (headless, or no device was found).
    virtual bool isSilent() const = 0;
    /// Short name for logs and reports, e.g. "silent" or "sdl:pulseaudio".
    virtual std::string_view name() const = 0;
};

}  // namespace tv
