#include "platform/input/simulated_tilt.hpp"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace tv {

void SimulatedTilt::update(float steer, float seconds) {
    if (!std::isfinite(steer))
        steer = 0;
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const float target = std::clamp(steer, -1.0f, 1.0f) * kMaxRollDegrees;
    const float step = kRollDegreesPerSecond * seconds;
    rollDegrees_ += std::clamp(target - rollDegrees_, -step, step);
}

glm::vec3 SimulatedTilt::reading() const {
    // Gravity stays put while the device rolls under it: seen from the device, the pull
    // swings from straight into the screen toward the lowered edge.
    const float roll = glm::radians(rollDegrees_);
    return {std::sin(roll), 0.0f, -std::cos(roll)};
}

}  // namespace tv
