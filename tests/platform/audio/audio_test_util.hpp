#pragma once
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace tv::test {

/// A clip holding one value throughout: sums and gains can be read straight off the output.
inline AudioClipPtr constantClip(float value, int frames, const char* name = "constant") {
    return makeAudioClip(name, std::vector<float>(static_cast<size_t>(frames), value));
}

/// A clip whose frame k holds k * step: positions can be read straight off the output.
inline AudioClipPtr rampClip(int frames, float step = 1e-4f, const char* name = "ramp") {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int k = 0; k < frames; ++k)
        samples[static_cast<size_t>(k)] = static_cast<float>(k) * step;
    return makeAudioClip(name, std::move(samples));
}

/// Mono output of `frames` mixed frames.
template <class MixerT>
std::vector<float> mixMono(MixerT& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames), -99.0f);
    mixer.mix(out.data(), frames, 1);
    return out;
}

}  // namespace tv::test
