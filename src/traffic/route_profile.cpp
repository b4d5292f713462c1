#include "traffic/route_profile.hpp"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

float levelDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

RouteProfile::RouteProfile(std::span<const glm::vec3> points) : points_(points.begin(), points.end()) {
    const std::size_t n = points_.size();
    along_.assign(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i)
        along_[i] = along_[i - 1] + levelDistance(points_[i - 1], points_[i]);
    // Tangents of a cubic through every point: the slope there of the parabola through the point
    // and its neighbours (through the first or last three at the ends), so that the curve has no
    // kink at a point and follows a round hill closely.
    slope_.assign(n, 0.0f);
    if (n < 2)
        return;
    if (n == 2) {
        slope_[0] = slope_[1] = chordSlope(0);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t mid = std::clamp<std::size_t>(i, 1, n - 2);
        const float left = chordSlope(mid - 1), right = chordSlope(mid);
        const float h0 = along_[mid] - along_[mid - 1], h1 = along_[mid + 1] - along_[mid];
        if (h0 + h1 < 1e-4f)
            continue;
        const float atMid = (h1 * left + h0 * right) / (h0 + h1);
        // The parabola's slope changes evenly along it: at its ends, by the curvature times the
        // distance from the middle.
        const float bend = 2 * (right - left) / (h0 + h1);
        if (i < mid)
            slope_[i] = atMid - bend * h0;
        else if (i > mid)
            slope_[i] = atMid + bend * h1;
        else
            slope_[i] = atMid;
    }
}

float RouteProfile::chordSlope(std::size_t leg) const {
    const float run = along_[leg + 1] - along_[leg];
    return run > 1e-4f ? (points_[leg + 1].y - points_[leg].y) / run : 0.0f;
}

float RouteProfile::progress(const glm::vec3& p, int target) const {
    if (target < 0 || target >= size())
        return 0;
    const auto i = static_cast<std::size_t>(target);
    return along_[i] - levelDistance(p, points_[i]);
}

float RouteProfile::offLine(const glm::vec3& p, int target) const {
    if (target < 0 || target >= size())
        return 0;
    const auto i = static_cast<std::size_t>(target);
    const glm::vec2 end(points_[i].x, points_[i].z);
    const glm::vec2 at(p.x, p.z);
    if (i == 0)
        return glm::length(at - end);
    const glm::vec2 start(points_[i - 1].x, points_[i - 1].z);
    const glm::vec2 leg = end - start;
    const float span = glm::length(leg);
    if (span < 1e-4f)
        return glm::length(at - end);
    const glm::vec2 from = at - start;
    return std::fabs(leg.x * from.y - leg.y * from.x) / span;
}

int RouteProfile::legAt(float s, int hint) const {
    const int last = size() - 1;
    int i = std::clamp(hint - 1, 0, std::max(last - 1, 0));
    if (last < 1 || s < along_[0])
        return -1;
    if (s >= along_[static_cast<std::size_t>(last)])
        return last;
    // A car is on the leg before the point it makes for, or (having turned for the next point a
    // few metres short of one) on the leg before that: a step or two from the hint.
    while (i > 0 && s < along_[static_cast<std::size_t>(i)])
        --i;
    while (i + 1 < last && s >= along_[static_cast<std::size_t>(i + 1)])
        ++i;
    return i;
}

float RouteProfile::heightAt(float s, int hint) const {
    if (points_.empty())
        return 0;
    const int leg = legAt(s, hint);
    if (leg < 0)
        return points_.front().y;
    if (leg >= size() - 1)
        return points_.back().y;
    const auto i = static_cast<std::size_t>(leg);
    const float span = along_[i + 1] - along_[i];
    if (span < 1e-4f)
        return points_[i + 1].y;
    // Cubic Hermite between the two points.
    const float t = (s - along_[i]) / span, t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * points_[i].y + (t3 - 2 * t2 + t) * span * slope_[i] +
           (-2 * t3 + 3 * t2) * points_[i + 1].y + (t3 - t2) * span * slope_[i + 1];
}

float RouteProfile::gradeAt(float s, int hint) const {
    const int leg = legAt(s, hint);
    if (leg < 0 || leg >= size() - 1)
        return 0;
    const auto i = static_cast<std::size_t>(leg);
    const float span = along_[i + 1] - along_[i];
    if (span < 1e-4f)
        return 0;
    const float t = (s - along_[i]) / span, t2 = t * t;
    const float rise = (6 * t2 - 6 * t) * (points_[i].y - points_[i + 1].y) / span;
    return rise + (3 * t2 - 4 * t + 1) * slope_[i] + (3 * t2 - 2 * t) * slope_[i + 1];
}

}  // namespace tv
