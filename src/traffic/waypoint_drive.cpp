#include "traffic/waypoint_drive.hpp"

#include <cmath>

namespace tv::waypoint {

bool headingTowards(const glm::vec3& from, const glm::vec3& to, glm::quat& heading) {
    // Dropping the x and z parts of a look rotation and normalising what is left gives the
    // rotation about the vertical axis by the direction's heading, whatever its pitch.
    const glm::vec2 flat(to.x - from.x, to.z - from.z);
    if (glm::dot(flat, flat) < 1e-12f)
        return false;
    heading = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
    return true;
}

}  // namespace tv::waypoint
