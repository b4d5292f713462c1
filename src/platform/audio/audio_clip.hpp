#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace tv {

/// Rate every clip is stored at and the mixer runs at, in frames per second.
inline constexpr int kAudioSampleRate = 48000;

/// A mono sound held in memory. A clip's samples never change once it has them, so any number of
/// sources and the audio thread may read one at the same time. A clip may also start with its
/// name and length alone: a stand-in where nothing is heard (headless runs), or a clip whose
/// samples are still being made; it plays like any other, silently, until samples arrive.
class AudioClip {
  public:
    /// `samples` are mono, -1..1, at kAudioSampleRate.
    AudioClip(std::string name, std::vector<float> samples);
    /// A clip of `frames` frames (>= 0) without samples yet.
    AudioClip(std::string name, int frames);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Name the clip library finds it by, e.g. "horn".
    const std::string& name() const { return name_; }
    /// First sample, frames() of them following; nullptr while the clip has no samples.
    const float* data() const { return ready_.load(std::memory_order_acquire) ? samples_.data() : nullptr; }
    bool hasSamples() const { return ready_.load(std::memory_order_acquire); }
    /// Gives a clip made without samples its samples, once, from any thread; readers see them from
    /// then on. False (and nothing changes) when it has samples already or the length differs.
    bool supplySamples(std::vector<float> samples);
    /// Length in frames (one sample per frame).
    int frames() const { return frames_; }
    /// Length in seconds.
    double seconds() const { return static_cast<double>(frames_) / kAudioSampleRate; }
    /// Largest absolute sample value, 0..1 for a well-made clip.
    float peak() const;
    /// Root-mean-square level over the whole clip, 0..1.
    float rms() const;

  private:
    std::string name_;
    std::vector<float> samples_;
    int frames_ = 0;
    std::atomic<bool> ready_{false};
};

/// Clips are shared: the clip library, every source that uses one and the mixer hold it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Makes a shared clip from mono samples at kAudioSampleRate.
AudioClipPtr makeAudioClip(std::string name, std::vector<float> samples);
/// A shared clip of `frames` frames with no samples (see AudioClip).
AudioClipPtr makeStandInClip(std::string name, int frames);

}  // namespace tv
