#pragma once
#include <algorithm>
#include <cmath>

namespace tv {

/// A countdown in real seconds for things shown over a frozen game (adverts, notices): it is fed
/// the unscaled frame time, so it keeps running while the time scale is 0.
class RealCountdown {
  public:
    /// Starts (or restarts) the countdown at `seconds` (> 0; smaller values end at the next advance).
    void start(float seconds) {
        duration_ = std::max(0.0f, seconds);
        left_ = duration_;
        running_ = true;
    }
    /// Stops without finishing.
    void stop() {
        running_ = false;
        left_ = 0;
    }
    /// Advances by `realSeconds` (>= 0). True exactly once: on the advance that reaches 0.
    bool advance(float realSeconds) {
        if (!running_)
            return false;
        left_ -= std::max(0.0f, realSeconds);
        if (left_ > 0)
            return false;
        stop();
        return true;
    }
    /// True from start until it finishes or is stopped.
    bool running() const { return running_; }
    /// Real seconds until it finishes, 0..duration.
    float secondsLeft() const { return running_ ? left_ : 0.0f; }
    /// Whole seconds to print on screen (5, 4, ... 1), 0 when not running.
    int displayedSeconds() const { return running_ ? static_cast<int>(std::ceil(left_)) : 0; }
    /// The length it was started with, real seconds.
    float duration() const { return duration_; }

  private:
    float duration_ = 0;
    float left_ = 0;
    bool running_ = false;
};

}  // namespace tv
