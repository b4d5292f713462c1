#pragma once

namespace tv {

/// Keeps the window from drawing faster than a frame rate: after each frame it says how long to
/// wait before the next. Short waits that overslept are made up by the next frames, so the rate
/// holds; a frame that ran more than a whole frame late is not hurried after.
class FramePacer {
  public:
    /// `framesPerSecond` <= 0: no cap.
    explicit FramePacer(double framesPerSecond);

    /// Seconds to wait now, `now` being the time a frame finished on a steady clock in seconds, >= 0.
    double waitAfterFrame(double now);
    /// Frames per second drawn at most, 0 for no cap.
    double framesPerSecond() const { return period_ > 0 ? 1.0 / period_ : 0.0; }

  private:
    double period_ = 0;  ///< seconds per frame, 0 for no cap
    double next_ = -1;   ///< when the next frame may start; negative before the first frame
};

}  // namespace tv
