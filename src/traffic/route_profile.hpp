#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

/// A route of path points as traffic that is moved along it (rather than driven by its wheels)
/// needs it: how far along the route a car stands, how far off its line, and the height and
/// grade of the route between its points, on a smooth curve through the points' heights (hills
/// are round, so straight lines between points 30 m apart would float over crests and sink into
/// dips). Distances along the route are level distances, in scene units.
class RouteProfile {
  public:
    RouteProfile() = default;
    /// From the route's points in order, world positions.
    explicit RouteProfile(std::span<const glm::vec3> points);

    /// Number of points.
    int size() const { return static_cast<int>(points_.size()); }
    /// Level distance from the first point to the last, scene units (0 for fewer than two points).
    float length() const { return along_.empty() ? 0.0f : along_.back(); }
    /// Level distance from the first point to point `i` (0 .. size() − 1).
    float along(int i) const { return along_[static_cast<std::size_t>(i)]; }

    /// How far along the route `p` stands while it makes for point `target`: that point's
    /// distance less the level distance still to go to it. Scene units; below 0 short of the first
    /// point. 0 for a `target` outside the route.
    float progress(const glm::vec3& p, int target) const;
    /// Level distance of `p` from the leg that ends at point `target` (the line from the point
    /// before it; for the first point, the point itself), scene units.
    float offLine(const glm::vec3& p, int target) const;
    /// Height of the route at distance `s`, held at the ends. `hint` is a point near `s` (the one a
    /// car makes for): the leg is then found at once.
    float heightAt(float s, int hint = 0) const;
    /// Rise per level unit of the route at distance `s` (0 beyond the ends).
    float gradeAt(float s, int hint = 0) const;

  private:
    /// The leg [i, i + 1] that holds `s`, found from `hint`: −1 before the first point, size() − 1
    /// beyond the last.
    int legAt(float s, int hint) const;
    /// Rise per level unit of the straight line from point `leg` to the next.
    float chordSlope(std::size_t leg) const;

    std::vector<glm::vec3> points_;
    std::vector<float> along_;  ///< level distance from the first point, per point
    std::vector<float> slope_;  ///< rise per level unit at each point, the curve's tangent there
};

}  // namespace tv
