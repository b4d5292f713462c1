#pragma once
#include <cstdint>
#include <random>

namespace tv {

/// The game's one random source: seeded, so a run with the same seed and frame step repeats.
class Random {
  public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void reseed(uint32_t seed) { engine_.seed(seed); }

    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive)
            return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    /// Uniform float in [0, 1].
    float value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
    /// Uniform float in [lo, hi].
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }

  private:
    std::mt19937 engine_;
};

}  // namespace tv
