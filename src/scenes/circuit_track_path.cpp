/*
 * Turns a track's control points into evenly spaced samples and answers questions by distance
 * along them. The constructor runs a dense curve through the points, measures it level, resamples
 * it and takes directions from neighbouring positions; index() comes last because it needs both
 * positions and headings. Afterwards at() interpolates between samples, point() and facing() build
 * on it, turn() subtracts two running heading sums, and distanceTo() searches a grid of cells.
 * Samples stand spacing_ apart, which lets a distance become an index by division.
 */
#include "scenes/circuit_track_path.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/math.hpp"
#include "scenes/circuit_track_table.hpp"

namespace tv {
namespace {

constexpr float kCell = 32;        ///< metres, the cells of the distance index
constexpr int kStepsPerSpan = 64;  ///< dense steps between two points before the even resampling

// A point of a centripetal Catmull-Rom span from p1 to p2 (no loops or cusps between close points).
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    // Knots lie the square root of the distance apart: points 100 m apart are 10 apart here, 25 m
    // gives 5. The lower bound keeps coinciding points from causing a division by zero in `lerp`.
    const auto knot = [](float ti, const glm::vec3& a, const glm::vec3& b) {
        return ti + std::sqrt(std::max(glm::distance(a, b), 1e-3f));
    };
    const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    // Maps t from 0..1 onto the middle span, so t = 0 gives p1 and t = 1 gives p2; p0 and p3 only
    // shape the tangents.
    const float u = t1 + (t2 - t1) * t;
    const auto lerp = [u](const glm::vec3& a, const glm::vec3& b, float ta, float tb) {
        return a * ((tb - u) / (tb - ta)) + b * ((u - ta) / (tb - ta));
    };
    const glm::vec3 a1 = lerp(p0, p1, t0, t1), a2 = lerp(p1, p2, t1, t2), a3 = lerp(p2, p3, t2, t3);
    const glm::vec3 b1 = lerp(a1, a2, t0, t2), b2 = lerp(a2, a3, t1, t3);
    return lerp(b1, b2, t1, t2);
}

// An open curve needs at least two points, a closed one at least one. Each span adds its start but
// not its end, and the final push supplies the last end: 10 points give 641 dense points closed
// and 577 open.
std::vector<glm::vec3> denseCurve(const std::vector<glm::vec3>& points, bool closed) {
    const int n = static_cast<int>(points.size());
    const auto at = [&](int i) -> glm::vec3 {
        if (closed)
            return points[static_cast<std::size_t>(((i % n) + n) % n)];
        // Beyond the ends, the curve carries straight on.
        if (i < 0)
            return points[0] * 2.0f - points[1];
        if (i >= n)
            return points[static_cast<std::size_t>(n - 1)] * 2.0f - points[static_cast<std::size_t>(n - 2)];
        return points[static_cast<std::size_t>(i)];
    };
    std::vector<glm::vec3> dense;
    const int spans = closed ? n : n - 1;
    for (int i = 0; i < spans; ++i)
        for (int k = 0; k < kStepsPerSpan; ++k)
            dense.push_back(
                catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / kStepsPerSpan));
    dense.push_back(closed ? points.front() : points.back());
    return dense;
}

// floor keeps cells on either side of 0 apart: x = -1 falls in cell -1, not 0. distanceTo repeats
// the key's formula, so the two must change together.
long long cellKey(float x, float z) {
    const auto cx = static_cast<long long>(std::floor(x / kCell));
    const auto cz = static_cast<long long>(std::floor(z / kCell));
    return cx * 1000003LL + cz;
}

}  // namespace

TrackPath::TrackPath(const TrackSpec& track, float spacing)
    : spacing_(std::max(spacing, 0.5f)), closed_(track.circuit()) {
    const std::vector<glm::vec3> dense = denseCurve(track.points, closed_);
    // Lengths along the dense curve, level.
    std::vector<float> along(dense.size(), 0);
    // Height is left out, so every `s` is a level distance and a climb adds nothing to it.
    for (std::size_t i = 1; i < dense.size(); ++i)
        along[i] =
            along[i - 1] + glm::length(glm::vec2(dense[i].x - dense[i - 1].x, dense[i].z - dense[i - 1].z));
    length_ = along.back();
    // A closed track is cut into equal steps all the way round, so its last step joins the first
    // sample as evenly as the others.
    int count = std::max(2, static_cast<int>(std::floor(length_ / spacing_)) + 1);
    // For 1003 m at 2 m, an open track gets 502 samples and the last stands at 1002 m. A closed
    // one also rounds to 502, but its spacing becomes 1003 / 502 = 1.998 m.
    if (closed_) {
        count = std::max(3, static_cast<int>(std::round(length_ / spacing_)));
        spacing_ = length_ / static_cast<float>(count);
    }
    samples_.reserve(static_cast<std::size_t>(count));
    std::size_t j = 1;
    for (int k = 0; k < count; ++k) {
        const float s = std::min(static_cast<float>(k) * spacing_, length_);
        // `s` only grows, so j never has to go back and one pass over the dense curve serves all
        // samples.
        while (j + 1 < dense.size() && along[j] < s)
            ++j;
        const float span = std::max(along[j] - along[j - 1], 1e-4f);
        const float t = std::clamp((s - along[j - 1]) / span, 0.0f, 1.0f);
        PathSample p;
        p.position = glm::mix(dense[j - 1], dense[j], t);
        // The curve may dip a little below its lowest points: the ground is at 0.
        p.position.y = std::max(p.position.y, 0.0f);
        p.s = s;
        samples_.push_back(p);
    }
    // Directions from the neighbours, so that they turn smoothly.
    const int n = static_cast<int>(samples_.size());
    // A second pass, because a sample's direction needs the position of the one after it. At the
    // ends of an open track the missing neighbour is the sample itself.
    for (int k = 0; k < n; ++k) {
        const int prev = closed_ ? (k + n - 1) % n : std::max(k - 1, 0);
        const int next = closed_ ? (k + 1) % n : std::min(k + 1, n - 1);
        const glm::vec3 d = samples_[static_cast<std::size_t>(next)].position -
                            samples_[static_cast<std::size_t>(prev)].position;
        const glm::vec2 flat(d.x, d.z);
        const float run = std::max(glm::length(flat), 1e-4f);
        PathSample& p = samples_[static_cast<std::size_t>(k)];
        p.forward = glm::vec3(flat.x / run, 0, flat.y / run);
        // Forward +z gives right +x. Heading is 0 towards +z and 90 towards +x, so a growing
        // heading means turning right.
        p.right = glm::vec3(p.forward.z, 0, -p.forward.x);
        p.heading = wrapDegrees(glm::degrees(std::atan2(p.forward.x, p.forward.z)));
        p.grade = d.y / run;
    }
    index();
}

void TrackPath::index() {
    // The heading summed step by step, so that a turn between two points is one subtraction.
    winding_.assign(samples_.size(), 0);
    // The step takes the short way round, given a wrapDegrees that returns 0 to 360: from 350 to
    // 10, -340 + 180 = -160 wraps to 200, and less 180 that is +20.
    for (std::size_t k = 1; k < samples_.size(); ++k)
        winding_[k] =
            winding_[k - 1] + (wrapDegrees(samples_[k].heading - samples_[k - 1].heading + 180) - 180);
    // The sum for a whole lap, with the closing step from the last sample to the first included.
    if (closed_)
        lapWinding_ =
            winding_.back() + (wrapDegrees(samples_.front().heading - samples_.back().heading + 180) - 180);
    min_ = glm::vec2(1e9f);
    max_ = glm::vec2(-1e9f);
    for (int k = 0; k < static_cast<int>(samples_.size()); ++k) {
        const glm::vec3& p = samples_[static_cast<std::size_t>(k)].position;
        min_ = glm::min(min_, glm::vec2(p.x, p.z));
        max_ = glm::max(max_, glm::vec2(p.x, p.z));
        cells_[cellKey(p.x, p.z)].push_back(k);
    }
}

// On a closed track of 1000 m, -5 becomes 995. An open one is clamped to its last sample, not to
// length_, as there is nothing to interpolate beyond it.
float TrackPath::wrap(float s) const {
    if (closed_) {
        s = std::fmod(s, length_);
        return s < 0 ? s + length_ : s;
    }
    return std::clamp(s, 0.0f, samples_.back().s);
}

PathSample TrackPath::at(float s) const {
    s = wrap(s);
    const int n = static_cast<int>(samples_.size());
    const int k = std::min(static_cast<int>(s / spacing_), n - 1);
    const int next = closed_ ? (k + 1) % n : std::min(k + 1, n - 1);
    const PathSample& a = samples_[static_cast<std::size_t>(k)];
    const PathSample& b = samples_[static_cast<std::size_t>(next)];
    const float t = std::clamp((s - a.s) / spacing_, 0.0f, 1.0f);
    PathSample p = a;
    p.s = s;
    p.position = glm::mix(a.position, b.position, t);
    // The direction is blended as a vector and the heading rebuilt from it, since averaging
    // headings of 359 and 1 would point backwards. The grade stays that of the sample before.
    const glm::vec3 f = a.forward + (b.forward - a.forward) * t;
    p.forward = glm::length(f) > 1e-4f ? glm::normalize(f) : a.forward;
    p.right = glm::vec3(p.forward.z, 0, -p.forward.x);
    p.heading = wrapDegrees(glm::degrees(std::atan2(p.forward.x, p.forward.z)));
    return p;
}

glm::vec3 TrackPath::point(float s, float across, float up) const {
    const PathSample p = at(s);
    return p.position + p.right * across + glm::vec3(0, up, 0);
}

glm::quat TrackPath::facing(float s, bool backwards) const {
    const float heading = at(s).heading + (backwards ? 180.0f : 0.0f);
    return eulerToQuat({0, heading, 0});
}

float TrackPath::winding(float s) const {
    const int n = static_cast<int>(samples_.size());
    float laps = 0;
    if (closed_) {
        // Whole laps are counted rather than dropped as in wrap(), so a turn measured across the
        // start line is not off by a lap. With 1000 m a lap, s = -10 is lap -1 at 990 m.
        laps = std::floor(s / length_);
        s -= laps * length_;
    } else {
        s = std::clamp(s, 0.0f, samples_.back().s);
    }
    const int k = std::min(static_cast<int>(s / spacing_), n - 1);
    const float t = std::clamp((s - samples_[static_cast<std::size_t>(k)].s) / spacing_, 0.0f, 1.0f);
    const float next =
        k + 1 < n ? winding_[static_cast<std::size_t>(k + 1)] : (closed_ ? lapWinding_ : winding_.back());
    return laps * lapWinding_ + winding_[static_cast<std::size_t>(k)] * (1 - t) + next * t;
}

float TrackPath::turn(float s, float ahead) const {
    const float t = winding(s + ahead) - winding(s);
    // Looking back swaps the two ends, and the change of sign makes up for it: a right-hand bend
    // is positive whether it lies ahead or behind.
    return ahead < 0 ? -t : t;
}

float TrackPath::distanceTo(const glm::vec3& p) const {
    // The distance is level and taken to the nearest sample, not to the line between samples.
    float best = 1e9f;
    const auto cx = static_cast<long long>(std::floor(p.x / kCell));
    const auto cz = static_cast<long long>(std::floor(p.z / kCell));
    // Nearby cells first; far points fall back to every sample.
    for (long long dx = -2; dx <= 2; ++dx)
        for (long long dz = -2; dz <= 2; ++dz) {
            const auto it = cells_.find((cx + dx) * 1000003LL + (cz + dz));
            if (it == cells_.end())
                continue;
            for (int k : it->second) {
                const glm::vec3& q = samples_[static_cast<std::size_t>(k)].position;
                best = std::min(best, glm::length(glm::vec2(q.x - p.x, q.z - p.z)));
            }
        }
    // Two cells on each side cover at least 64 m in every direction, so a result up to that is the
    // nearest. A larger one is not certain: a sample found diagonally at 80 m may hide one at 70 m
    // just outside the block.
    if (best <= 2 * kCell)
        return best;
    for (const PathSample& q : samples_)
        best = std::min(best, glm::length(glm::vec2(q.position.x - p.x, q.position.z - p.z)));
    return best;
}

}  // namespace tv
