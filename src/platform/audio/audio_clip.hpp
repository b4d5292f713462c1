#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tv {

/// Rate every clip is stored at and the mixer runs at, in frames per second.
inline constexpr int kAudioSampleRate = 48000;

/// A mono sound held in memory. Clips never change once made, so any number of sources
/// and the audio thread may read one at the same time.
class AudioClip {
  public:
    /// `samples` are mono, -1..1, at kAudioSampleRate.
    AudioClip(std::string name, std::vector<float> samples);

    /// Name the clip library finds it by, e.g. "horn".
    const std::string& name() const { return name_; }
    /// First sample; frames() of them follow.
    const float* data() const { return samples_.data(); }
    /// Length in frames (one sample per frame).
    int frames() const { return static_cast<int>(samples_.size()); }
    /// Length in seconds.
    double seconds() const { return static_cast<double>(samples_.size()) / kAudioSampleRate; }
    /// Largest absolute sample value, 0..1 for a well-made clip.
    float peak() const;
    /// Root-mean-square level over the whole clip, 0..1.
    float rms() const;

  private:
    std::string name_;
    std::vector<float> samples_;
};

/// Clips are shared: the clip library, every source that uses one and the mixer hold it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Makes a shared clip from mono samples at kAudioSampleRate.
AudioClipPtr makeAudioClip(std::string name, std::vector<float> samples);

}  // namespace tv
