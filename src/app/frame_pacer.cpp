#include "app/frame_pacer.hpp"

#include <algorithm>

namespace tv {

FramePacer::FramePacer(double framesPerSecond) : period_(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0) {}

double FramePacer::waitAfterFrame(double now) {
    if (period_ <= 0)
        return 0;
    // The schedule runs on whole periods from the first frame, so waits do not drift with the
    // time each frame takes; once it has fallen a period behind it starts again from now.
    next_ = next_ < 0 ? now + period_ : next_ + period_;
    if (next_ < now - period_)
        next_ = now;
    return std::max(next_ - now, 0.0);
}

}  // namespace tv
