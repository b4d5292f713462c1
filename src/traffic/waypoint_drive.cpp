#include "traffic/waypoint_drive.hpp"

#include <cmath>

namespace tv::waypoint {

bool headingTowards(const glm::vec3& from, const glm::vec3& to, glm::quat& heading) {
    // The turn about the vertical axis that takes +z to the flat direction d = (x, z) of length L
    // is the half-way quaternion (L + z, 0, x, 0), normalised: the angle-axis form of the heading
    // atan2(x, z) without its three trigonometric calls (every traffic car turns once a frame).
    // Facing nearly backwards L + z cancels; there it equals x^2 / (L - z), which does not.
    const float x = to.x - from.x;
    const float z = to.z - from.z;
    const float squared = x * x + z * z;
    if (squared < 1e-12f)
        return false;
    const float length = std::sqrt(squared);
    const float w = z >= 0 ? length + z : x * x / (length - z);
    if (w == 0) {
        heading = glm::quat(0, 0, std::copysign(1.0f, x), 0);  // straight back: half a turn
        return true;
    }
    const float norm = std::sqrt(w * w + x * x);
    heading = glm::quat(w / norm, 0, x / norm, 0);
    return true;
}

}  // namespace tv::waypoint
