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
    /// Level distance of `p` to the right of the leg that ends at point `target` (the line from
    /// the point before it; for the first point, the first leg's line), scene units; negative to
    /// the left.
    float across(const glm::vec3& p, int target) const;
    /// The point of the route's line `s` along it (held at the ends), and in `right` the level
    /// unit direction to the right of its leg there.
    glm::vec3 lineAt(float s, glm::vec2& right) const;
    /// The route's height at a distance along it and its rise there.
    struct Height {
        float height = 0;  ///< scene units
        float grade = 0;   ///< rise per level unit (0 beyond the ends)
    };
    /// The route's height and grade at distance `s`, held at the ends. `hint` is a point near
    /// `s` (the one a car makes for): the leg is then found at once.
    Height heightAt(float s, int hint = 0) const;

    /// The road under the route's line at one place: its height, and how it rises to the right.
    struct RoadSample {
        float height = 0;     ///< scene units
        float crossfall = 0;  ///< rise per unit to the right of the line
    };
    /// The road under the route, sampled every `spacing` units along it from its first point.
    void setRoad(std::vector<RoadSample> samples, float spacing);
    /// True once the road under the route is known.
    bool hasRoad() const { return !road_.empty(); }
    /// The road's height `across` to the right of the route's line at distance `s`, and its grade
    /// along the route there; without a known road, the route's own height (heightAt).
    Height roadAt(float s, float across, int hint = 0) const;

  private:
    /// The leg [i, i + 1] that holds `s`, found from `hint`: −1 before the first point, size() − 1
    /// beyond the last.
    int legAt(float s, int hint) const;
    /// Rise per level unit of the straight line from point `leg` to the next.
    float chordSlope(std::size_t leg) const;

    /// The level line of the leg that ends at a point, as across() measures from it.
    struct Leg {
        glm::vec2 start{0};  ///< the point before, (x, z)
        glm::vec2 way{0};    ///< from there to the point, (x, z)
        float span = 0;      ///< the length of `way`
    };

    std::vector<glm::vec3> points_;
    std::vector<Leg> legs_;     ///< per point from the second on (index 0 unused)
    std::vector<float> along_;  ///< level distance from the first point, per point
    std::vector<float> slope_;  ///< rise per level unit at each point, the curve's tangent there
    std::vector<RoadSample> road_;
    float roadSpacing_ = 1;
};

}  // namespace tv
