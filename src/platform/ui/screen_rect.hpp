#pragma once
#include <glm/glm.hpp>

namespace tv {

/// An axis-aligned rectangle in screen pixels, origin at the bottom-left of the window,
/// x to the right and y up (the space pointer positions arrive in).
struct ScreenRect {
    glm::vec2 min{0};  ///< bottom-left corner, pixels
    glm::vec2 max{0};  ///< top-right corner, pixels

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    /// True when `point` lies inside; the left and bottom edges belong to the rectangle, the right
    /// and top edges to its neighbour, so two buttons that share an edge never both take a touch.
    bool contains(glm::vec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace tv
