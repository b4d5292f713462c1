/*
 * Holds a clip's samples and publishes late ones to other threads through an atomic flag, which
 * the level measurements also check before reading.
 */
#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

// The length is read from the member, already filled because samples_ is declared before frames_;
// the parameter has been moved from by then.
AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(static_cast<int>(samples_.size())),
      ready_(true) {}

AudioClip::AudioClip(std::string name, int frames) : name_(std::move(name)), frames_(std::max(frames, 0)) {}

bool AudioClip::supplySamples(std::vector<float> samples) {
    if (hasSamples() || samples.size() != static_cast<size_t>(frames_))
        return false;
    samples_ = std::move(samples);
    // Set last, with release order: a reader that sees true through the acquire load also sees the
    // complete samples.
    ready_.store(true, std::memory_order_release);
    return true;
}

float AudioClip::peak() const {
    if (!hasSamples())
        return 0.0f;
    float peak = 0.0f;
    for (float s : samples_)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::rms() const {
    // An empty clip can still be ready, and would divide by zero below.
    if (!hasSamples() || samples_.empty())
        return 0.0f;
    double sum = 0.0;
    for (float s : samples_)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

AudioClipPtr makeAudioClip(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

AudioClipPtr makeStandInClip(std::string name, int frames) {
    return std::make_shared<const AudioClip>(std::move(name), frames);
}

}  // namespace tv
