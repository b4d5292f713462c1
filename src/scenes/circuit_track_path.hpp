#pragma once
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

struct TrackSpec;

/// One point of a track's centre line.
struct PathSample {
    glm::vec3 position{0};       ///< on the road surface, metres
    glm::vec3 forward{0, 0, 1};  ///< level, unit: the way the track runs
    glm::vec3 right{1, 0, 0};    ///< level, unit
    float s = 0;                 ///< metres along the track from its first point
    float heading = 0;           ///< degrees, 0 facing +z, 90 facing +x
    float grade = 0;             ///< rise per metre along the track
};

/// The centre line of a track: a smooth curve through its points (closed for a lap circuit),
/// sampled at even steps along its length.
class TrackPath {
  public:
    /// Samples `track` every `spacing` metres.
    explicit TrackPath(const TrackSpec& track, float spacing = 2);

    float length() const { return length_; }
    bool closed() const { return closed_; }
    const std::vector<PathSample>& samples() const { return samples_; }

    /// The centre line at `s` metres: wrapped round a closed track, held at the ends of an open one.
    PathSample at(float s) const;
    /// The point `across` metres to the right of the centre line at `s`, `up` above the road.
    glm::vec3 point(float s, float across, float up = 0) const;
    /// Facing along the track at `s` (against it when `backwards`), level.
    glm::quat facing(float s, bool backwards = false) const;
    /// Degrees the track turns between `s` and `s + ahead` (negative `ahead` looks back): positive
    /// to the right.
    float turn(float s, float ahead) const;
    /// Level distance from `p` to the nearest point of the centre line, metres.
    float distanceTo(const glm::vec3& p) const;
    /// The smallest and largest x and z of the centre line.
    glm::vec2 minCorner() const { return min_; }
    glm::vec2 maxCorner() const { return max_; }

  private:
    void index();
    float wrap(float s) const;
    /// Degrees turned from the first sample to `s`, not wrapped: on a closed track one more whole
    /// lap adds the lap's own turn (360 one way or the other).
    float winding(float s) const;

    std::vector<PathSample> samples_;
    std::vector<float> winding_;  ///< degrees turned from the first sample to each, rightwards positive
    float lapWinding_ = 0;        ///< degrees a closed track turns in one lap
    float spacing_ = 2;
    float length_ = 0;
    bool closed_ = false;
    glm::vec2 min_{0}, max_{0};
    std::unordered_map<long long, std::vector<int>> cells_;  ///< samples by 32 m cell, for distanceTo
};

}  // namespace tv
