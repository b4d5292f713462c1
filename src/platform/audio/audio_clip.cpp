#include "platform/audio/audio_clip.hpp"

#include <cmath>

namespace tv {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

float AudioClip::peak() const {
    float peak = 0.0f;
    for (float s : samples_)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::rms() const {
    if (samples_.empty())
        return 0.0f;
    double sum = 0.0;
    for (float s : samples_)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

AudioClipPtr makeAudioClip(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace tv
