#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace tv {

/// The road as a driver reads it from its markings: a centre line through the active points
/// under `PathGroup` (in hierarchy order, depth first, driving direction), the lanes a driver may
/// keep to as offsets across it, and the gates a driver must pass through. A scene puts one on
/// each road an autopilot may drive: a straight highway, a circuit's racing line.
class RoadGuide : public Behaviour<RoadGuide> {
  public:
    static constexpr const char* kTypeName = "RoadGuide";
    static void describe(TypeBuilder<RoadGuide>& t);

    /// Where a point lies on the road.
    struct Place {
        float s = 0;      ///< along the centre line from its first point, scene units
        float x = 0;      ///< across it, to the right of the driving direction, scene units
        int segment = 0;  ///< the piece of centre line it lies beside
    };

    void awake() override;

    /// Rebuilds the centre line from `PathGroup` (done when the guide wakes).
    void build();
    /// True once the centre line has two points or more.
    bool ready() const { return points_.size() >= 2; }
    /// Length of the centre line (a loop counts its closing piece), scene units.
    float length() const { return lengths_.empty() ? 0 : lengths_.back(); }

    /// Where `point` lies. `near` is the segment it lay beside a moment ago (the search starts
    /// there and walks on, so a road that passes near itself is not mistaken); -1 searches all.
    Place locate(const glm::vec3& point, int near = -1) const;
    /// The point `s` along and `x` across the centre line, at the centre line's height. `near`
    /// is a segment close to `s`, as for directionAt (-1 searches the line): the same point.
    glm::vec3 pointAt(float s, float x, int near = -1) const;
    /// The driving direction at `s` (horizontal, unit). `near` is a segment close to `s` (a
    /// place's own): the segment is then found by a short walk; -1 searches the line.
    glm::vec3 directionAt(float s, int near = -1) const;
    /// The fastest a car at `s` may go, units per second, to take every bend within `distance`
    /// ahead with a sideways pull of `cornering` and slow for each with `braking` (both units per
    /// second squared, > 0); 1e9 with no bend in reach. `near` is a segment close to `s`, as for
    /// directionAt (-1 searches the line): the same speed.
    float speedForBendsAhead(float s, float distance, float cornering, float braking, int near = -1) const;

    Ref<GameObject> PathGroup;
    std::vector<float> laneOffsets{0};  ///< lane centres across the centre line, scene units
    float laneWidth = 3.5f;             ///< scene units
    bool loop = false;                  ///< the last point joins the first (a circuit)
    /// Gates to drive through (checkpoint markers): while one is shown ahead, only lanes within
    /// `gateHalfWidth` of it are taken near it.
    std::vector<Ref<GameObject>> gates;
    float gateHalfWidth = 7;  ///< scene units

  private:
    int segmentCount() const;
    /// s wrapped round a loop, clamped to the line otherwise.
    float wrap(float s) const;
    int segmentAt(float s, int near = -1) const;
    /// Horizontal unit direction of segment `i`.
    glm::vec3 segmentDirection(int i) const;

    /// A piece of the line seen from above, worked out once: every car is placed on the line
    /// every step, against a dozen pieces each time.
    struct Piece {
        glm::vec2 start{0};    ///< the first point, level (x, z)
        glm::vec2 forward{0};  ///< unit direction to the next point, level (x, z)
        float span = 0;        ///< level length, scene units
        glm::vec2 middle{0};   ///< half-way along, level (x, z)
        float passOver = 0;    ///< half the span and a margin for rounding, scene units
    };
    /// A run of kRunPieces pieces from piece i on, seen from above as a circle round all of them:
    /// a run that far off is passed over at the cost of one distance.
    struct Run {
        glm::vec2 centre{0};  ///< level (x, z)
        float passOver = 0;   ///< the circle's radius and a margin for rounding, scene units
        bool usable = false;  ///< false where the run would hold an end of an open line
    };
    static constexpr int kRunPieces = 4;  ///< pieces in a run
    /// Works out the run from each piece on (done with the line).
    void buildRuns();
    /// True when no piece of the run from piece `i` can be nearer to `p` than `bestDistance`.
    bool runPassesOver(int i, const glm::vec2& p, float bestDistance) const;
    /// The bend from segment `i` into the next: its turn over the two segments' mean length, per
    /// scene unit (0 for none, and past the end of an open line).
    float bendAfter(int i) const;

    std::vector<glm::vec3> points_;
    std::vector<float> lengths_;  ///< distance along the line to each point (and past the closing piece)
    std::vector<Piece> pieces_;   ///< piece i runs from point i to point i + 1
    std::vector<float> bends_;    ///< bendAfter(i) for each segment, worked out once
    std::vector<Run> runs_;       ///< the run from each piece on
};

}  // namespace tv
