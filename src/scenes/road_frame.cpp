/*
 * Derives the level road's axes and start point from one fixed heading.
 */
#include "scenes/road_frame.hpp"

#include <cmath>

#include "platform/core/math.hpp"

namespace tv {

RoadFrame RoadFrame::levelRoad() {
    RoadFrame frame;
    const float radians = glm::radians(kHeading);
    // At 207.5 degrees forward is about (-0.46, 0, -0.89) and right about (-0.89, 0, 0.46).
    frame.forward = {std::sin(radians), 0, std::cos(radians)};
    frame.right = {std::cos(radians), 0, -std::sin(radians)};
    frame.origin = frame.forward * kStartDistance;
    return frame;
}

glm::quat RoadFrame::facing(bool oncoming) const {
    return eulerToQuat({0, heading(oncoming), 0});
}

}  // namespace tv
