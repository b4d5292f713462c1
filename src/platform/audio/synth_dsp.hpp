#pragma once
// Small building blocks for the start-up sound generator. Internal to the audio module.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace tv::dsp {

inline constexpr float kRate = static_cast<float>(kAudioSampleRate);
/// Seconds per frame.
inline constexpr float kSecondsPerFrame = 1.0f / kRate;
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// Frames in `seconds` of audio.
inline int framesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kAudioSampleRate));
}

/// Equal-tempered frequency of a MIDI note number, in Hz (69 = A4 = 440 Hz).
inline float noteHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

/// Seeded generator (splitmix64). Our own, so every platform makes the same sounds.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    /// Uniform in [-1, 1).
    float bipolar() { return unit() * 2.0f - 1.0f; }
    /// Uniform integer in [0, count).
    int below(int count) { return static_cast<int>(next() % static_cast<uint64_t>(count)); }
    /// True with probability `p` (0..1).
    bool chance(float p) { return unit() < p; }

  private:
    uint64_t state_;
};

/// Sine by table lookup: std::sin per sample is far too slow for a minute of music.
class SineTable {
  public:
    static constexpr int kSize = 4096;
    static const SineTable& get() {
        static const SineTable table;
        return table;
    }
    /// sin(2π·phase) for phase in cycles (any real value).
    float operator()(float phase) const {
        const float wrapped = phase - std::floor(phase);
        const float position = wrapped * kSize;
        const int index = static_cast<int>(position);
        const float fraction = position - static_cast<float>(index);
        return values_[index] + (values_[index + 1] - values_[index]) * fraction;
    }

  private:
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            values_[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    std::array<float, kSize + 1> values_{};
};

inline float fastSin(float phaseCycles) {
    return SineTable::get()(phaseCycles);
}

/// Band-limited sawtooth (polyBLEP) from a phase in [0, 1) and the phase step per frame.
inline float sawBlep(float phase, float step) {
    float value = 2.0f * phase - 1.0f;
    if (phase < step) {
        const float t = phase / step;
        value -= t + t - t * t - 1.0f;
    } else if (phase > 1.0f - step) {
        const float t = (phase - 1.0f) / step;
        value -= t * t + t + t + 1.0f;
    }
    return value;
}

/// Band-limited square from two offset saws.
inline float squareBlep(float phase, float step) {
    float shifted = phase + 0.5f;
    if (shifted >= 1.0f)
        shifted -= 1.0f;
    return 0.5f * (sawBlep(phase, step) - sawBlep(shifted, step));
}

/// One-pole low-pass; cheap enough to run on every voice.
class OnePole {
  public:
    void setCutoff(float hz) { coefficient_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float process(float x) { return state_ += coefficient_ * (x - state_); }
    float state() const { return state_; }

  private:
    float coefficient_ = 1.0f;
    float state_ = 0.0f;
};

/// State-variable filter (trapezoidal form): stable under fast cutoff sweeps.
class Svf {
  public:
    struct Out {
        float low, band, high;
    };
    void set(float hz, float resonance) {
        g_ = std::tan(std::numbers::pi_v<float> * std::min(hz, kRate * 0.45f) / kRate);
        k_ = 2.0f - 2.0f * resonance;  // resonance 0..~0.95
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    }
    Out process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + g_ * a1_ * v3;
        const float v2 = ic2_ + g_ * v1;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

  private:
    float g_ = 0.0f, k_ = 2.0f, a1_ = 1.0f, ic1_ = 0.0f, ic2_ = 0.0f;
};

/// Linear attack then exponential decay; `t` in seconds since the start of the sound.
inline float attackDecay(float t, float attack, float decay) {
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// 1 inside the note, with short linear ramps at both ends so nothing clicks.
inline float gate(float t, float length, float attack, float release) {
    if (t < 0.0f || t >= length)
        return 0.0f;
    float level = 1.0f;
    if (t < attack)
        level = t / attack;
    const float left = length - t;
    if (left < release)
        level = std::min(level, left / release);
    return level;
}

/// Adds `value` at `index`, wrapping past the end so tails of a loop's last notes ring into its start.
inline void addWrapped(std::vector<float>& buffer, int64_t index, float value) {
    const auto size = static_cast<int64_t>(buffer.size());
    buffer[static_cast<size_t>(((index % size) + size) % size)] += value;
}

/// Adds `count` samples times `gain` starting at `index`, wrapping as addWrapped() does but in whole runs.
inline void addWrapped(std::vector<float>& buffer, int64_t index, const float* samples, int64_t count,
                       float gain = 1.0f) {
    const auto size = static_cast<int64_t>(buffer.size());
    int64_t at = ((index % size) + size) % size;
    while (count > 0) {
        const int64_t run = std::min(count, size - at);
        float* target = buffer.data() + at;
        for (int64_t i = 0; i < run; ++i)
            target[i] += samples[i] * gain;
        samples += run;
        count -= run;
        at = 0;
    }
}

/// Scales so the largest absolute sample is `peak` (a silent buffer stays silent).
inline void normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max(largest, std::fabs(s));
    if (largest <= 0.0f)
        return;
    const float scale = peak / largest;
    for (float& s : samples)
        s *= scale;
}

/// Short fades at both ends of a one-shot so its edges never click.
inline void fadeEdges(std::vector<float>& samples, int fadeIn, int fadeOut) {
    const int size = static_cast<int>(samples.size());
    for (int i = 0; i < std::min(fadeIn, size); ++i)
        samples[i] *= static_cast<float>(i) / fadeIn;
    for (int i = 0; i < std::min(fadeOut, size); ++i)
        samples[size - 1 - i] *= static_cast<float>(i) / fadeOut;
}

}  // namespace tv::dsp
