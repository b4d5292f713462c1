#include "traffic/route_profile.hpp"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

float levelDistance(const glm::vec3& a, const glm::vec3& b) {
    const float x = a.x - b.x, z = a.z - b.z;
    return std::sqrt(x * x + z * z);
}

}  // namespace

RouteProfile::RouteProfile(std::span<const glm::vec3> points) : points_(points.begin(), points.end()) {
    const std::size_t n = points_.size();
    along_.assign(n, 0.0f);
    legs_.assign(n, Leg{});
    for (std::size_t i = 1; i < n; ++i) {
        along_[i] = along_[i - 1] + levelDistance(points_[i - 1], points_[i]);
        Leg& leg = legs_[i];
        leg.start = glm::vec2(points_[i - 1].x, points_[i - 1].z);
        leg.way = glm::vec2(points_[i].x, points_[i].z) - leg.start;
        leg.span = glm::length(leg.way);
    }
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

float RouteProfile::across(const glm::vec3& p, int target) const {
    if (target < 0 || target >= size() || size() < 2)
        return 0;
    // Every far car asks this each frame: the leg's line is worked out once, at the start.
    const Leg& leg = legs_[static_cast<std::size_t>(std::max(target, 1))];
    if (leg.span < 1e-4f)
        return 0;
    const glm::vec2 from = glm::vec2(p.x, p.z) - leg.start;
    return (from.x * leg.way.y - from.y * leg.way.x) / leg.span;  // the leg turned a quarter to the right
}

glm::vec3 RouteProfile::lineAt(float s, glm::vec2& right) const {
    right = {1, 0};
    if (points_.empty())
        return glm::vec3(0);
    const int leg = std::clamp(legAt(s, 0), 0, std::max(size() - 2, 0));
    if (size() < 2)
        return points_.front();
    const auto i = static_cast<std::size_t>(leg);
    const float span = along_[i + 1] - along_[i];
    const glm::vec3 a = points_[i], b = points_[i + 1];
    const glm::vec2 way(b.x - a.x, b.z - a.z);
    if (span > 1e-4f)
        right = glm::vec2(way.y, -way.x) / span;
    const float t = span > 1e-4f ? std::clamp((s - along_[i]) / span, 0.0f, 1.0f) : 0.0f;
    return a + (b - a) * t;
}

void RouteProfile::setRoad(std::vector<RoadSample> samples, float spacing) {
    road_ = std::move(samples);
    roadSpacing_ = std::max(spacing, 1e-3f);
}

RouteProfile::Height RouteProfile::roadAt(float s, float across, int hint) const {
    if (road_.empty())
        return heightAt(s, hint);
    const float at = std::clamp(s / roadSpacing_, 0.0f, static_cast<float>(road_.size() - 1));
    const auto i = std::min(static_cast<std::size_t>(at), road_.size() - 1);
    const std::size_t j = std::min(i + 1, road_.size() - 1);
    const float t = at - static_cast<float>(i);
    const RoadSample& a = road_[i];
    const RoadSample& b = road_[j];
    const float centre = a.height + (b.height - a.height) * t;
    const float fall = a.crossfall + (b.crossfall - a.crossfall) * t;
    return {centre + across * fall, j > i ? (b.height - a.height) / roadSpacing_ : 0.0f};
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

RouteProfile::Height RouteProfile::heightAt(float s, int hint) const {
    if (points_.empty())
        return {};
    const int leg = legAt(s, hint);
    if (leg < 0)
        return {points_.front().y, 0};
    if (leg >= size() - 1)
        return {points_.back().y, 0};
    const auto i = static_cast<std::size_t>(leg);
    const float span = along_[i + 1] - along_[i];
    if (span < 1e-4f)
        return {points_[i + 1].y, 0};
    // Cubic Hermite between the two points, and its slope.
    const float y0 = points_[i].y, y1 = points_[i + 1].y;
    const float m0 = slope_[i], m1 = slope_[i + 1];
    const float t = (s - along_[i]) / span, t2 = t * t, t3 = t2 * t;
    const float height = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * span * m0 +
                         (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * span * m1;
    const float grade =
        (6 * t2 - 6 * t) * (y0 - y1) / span + (3 * t2 - 4 * t + 1) * m0 + (3 * t2 - 2 * t) * m1;
    return {height, grade};
}

}  // namespace tv
