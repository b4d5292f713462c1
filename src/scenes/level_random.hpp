#pragma once
#include <cstdint>

namespace tv {

/// Small deterministic numbers for laying out a level, so that it is the same every time it loads.
class LevelRandom {
  public:
    explicit LevelRandom(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    /// 0 (inclusive) .. 1 (exclusive).
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
    /// True with probability `chance` (0..1).
    bool chance(float chance) { return next() < chance; }

  private:
    uint32_t state_;
};

}  // namespace tv
