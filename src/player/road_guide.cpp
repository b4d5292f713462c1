#include "player/road_guide.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.hpp"
#include "traffic/path_builder.hpp"

namespace tv {
namespace {

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0, v.z};
}

// The right of a horizontal driving direction.
glm::vec3 rightOf(const glm::vec3& forward) {
    return {forward.z, 0, -forward.x};
}

// Segments searched either way of the last known one before the whole line is tried.
constexpr int kSearchBack = 2;
constexpr int kSearchAhead = 12;
// Scene units: far more than the rounding of a distance on a road a few kilometres across.
constexpr float kPassOverMargin = 0.1f;

}  // namespace

void RoadGuide::describe(TypeBuilder<RoadGuide>& t) {
    t.field("PathGroup", &RoadGuide::PathGroup)
        .field("laneOffsets", &RoadGuide::laneOffsets)
        .field("laneWidth", &RoadGuide::laneWidth)
        .field("loop", &RoadGuide::loop)
        .field("gates", &RoadGuide::gates)
        .field("gateHalfWidth", &RoadGuide::gateHalfWidth);
    t.op("Build", &RoadGuide::build);
}

void RoadGuide::awake() {
    build();
}

void RoadGuide::build() {
    points_.clear();
    lengths_.clear();
    for (const Ref<GameObject>& point : pathFrom(PathGroup.get()))
        if (const GameObject* p = point.get())
            points_.push_back(p->transform().position());
    if (loop && points_.size() >= 3)
        points_.push_back(points_.front());
    float total = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0)
            total += glm::length(flat(points_[i] - points_[i - 1]));
        lengths_.push_back(total);
    }
    pieces_.clear();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        Piece piece;
        piece.start = glm::vec2(points_[i].x, points_[i].z);
        const glm::vec2 run = glm::vec2(points_[i + 1].x, points_[i + 1].z) - piece.start;
        piece.span = glm::length(run);
        if (piece.span > 1e-4f)
            piece.forward = run / piece.span;
        piece.middle = piece.start + run * 0.5f;
        piece.passOver = 0.5f * piece.span + kPassOverMargin;
        pieces_.push_back(piece);
    }
    bends_.clear();
    for (int i = 0; i < segmentCount(); ++i)
        bends_.push_back(bendAfter(i));
    buildRuns();
}

void RoadGuide::buildRuns() {
    runs_.clear();
    const int count = segmentCount();
    for (int i = 0; i < count; ++i) {
        Run run;
        // An open line's first and last pieces go on straight beyond its ends: no circle holds them.
        run.usable = count >= kRunPieces && (loop || (i >= 1 && i + kRunPieces <= count - 1));
        if (run.usable) {
            glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (int k = 0; k <= kRunPieces; ++k) {
                const glm::vec3& point = points_[static_cast<std::size_t>((i + k) % count)];
                lo = glm::min(lo, glm::vec2(point.x, point.z));
                hi = glm::max(hi, glm::vec2(point.x, point.z));
            }
            run.centre = (lo + hi) * 0.5f;
            float radius = 0;
            for (int k = 0; k <= kRunPieces; ++k) {
                const glm::vec3& point = points_[static_cast<std::size_t>((i + k) % count)];
                radius = std::max(radius, glm::length(glm::vec2(point.x, point.z) - run.centre));
            }
            run.passOver = radius + kPassOverMargin;
        }
        runs_.push_back(run);
    }
}

bool RoadGuide::runPassesOver(int i, const glm::vec2& p, float bestDistance) const {
    const Run& run = runs_[static_cast<std::size_t>(i)];
    if (!run.usable)
        return false;
    const glm::vec2 d = p - run.centre;
    const float reach = bestDistance + run.passOver;
    return d.x * d.x + d.y * d.y > reach * reach;
}

float RoadGuide::bendAfter(int i) const {
    const int count = segmentCount();
    const int next = i + 1 < count ? i + 1 : (loop ? 0 : -1);
    if (count < 2 || next < 0)
        return 0;
    const float lenA = lengths_[static_cast<std::size_t>(i + 1)] - lengths_[static_cast<std::size_t>(i)];
    const float lenB =
        lengths_[static_cast<std::size_t>(next + 1)] - lengths_[static_cast<std::size_t>(next)];
    const float turn =
        std::acos(std::clamp(glm::dot(segmentDirection(i), segmentDirection(next)), -1.0f, 1.0f));
    return turn / std::max(0.5f * (lenA + lenB), 1.0f);
}

int RoadGuide::segmentCount() const {
    return static_cast<int>(points_.size()) - 1;
}

float RoadGuide::wrap(float s) const {
    const float total = length();
    if (loop && total > 0) {
        s = std::fmod(s, total);
        return s < 0 ? s + total : s;
    }
    return s;
}

int RoadGuide::segmentAt(float s, int near) const {
    s = wrap(s);
    const int last = std::max(segmentCount() - 1, 0);
    if (near < 0 || near > last) {
        const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), s);
        const int index = static_cast<int>(it - lengths_.begin()) - 1;
        return std::clamp(index, 0, last);
    }
    // The last point at or before s, as the search above finds it, walked to from `near`.
    int i = near;
    while (i < last && lengths_[static_cast<std::size_t>(i + 1)] <= s)
        ++i;
    while (i > 0 && lengths_[static_cast<std::size_t>(i)] > s)
        --i;
    return i;
}

RoadGuide::Place RoadGuide::locate(const glm::vec3& point, int near) const {
    Place best;
    if (!ready())
        return best;
    const int count = segmentCount();
    float bestDistance = std::numeric_limits<float>::max();
    int bestOrder = 0;  // of two pieces as near, the one earlier in the search's order wins
    const glm::vec2 p(point.x, point.z);
    const auto tryOne = [&](int i, int order) {
        const Piece& piece = pieces_[static_cast<std::size_t>(i)];
        const float span = piece.span;
        if (span <= 1e-4f)
            return;
        // Before the first point and past the last one the line goes on straight.
        const bool open = !loop;
        const bool first = open && i == 0, last = open && i == count - 1;
        if (!first && !last) {
            // No point of the piece is nearer than its middle less half its length: a piece that
            // much further off than the best so far cannot be nearer, so most of the pieces
            // searched are passed over at the cost of one distance.
            const glm::vec2 d = p - piece.middle;
            const float reach = bestDistance + piece.passOver;
            if (d.x * d.x + d.y * d.y > reach * reach)
                return;
        }
        const glm::vec2 a = piece.start;
        const glm::vec2 forward = piece.forward;
        float along = (p.x - a.x) * forward.x + (p.y - a.y) * forward.y;
        const float lo = first ? -std::numeric_limits<float>::max() : 0.0f;
        const float hi = last ? std::numeric_limits<float>::max() : span;
        along = std::clamp(along, lo, hi);
        const glm::vec2 off(p.x - (a.x + forward.x * along), p.y - (a.y + forward.y * along));
        const float distance = std::sqrt(off.x * off.x + off.y * off.y);
        if (distance < bestDistance || (distance == bestDistance && order < bestOrder)) {
            bestDistance = distance;
            bestOrder = order;
            // Across: to the right of the driving direction, (forward.z, -forward.x) seen from above.
            best = {lengths_[static_cast<std::size_t>(i)] + along, off.x * forward.y - off.y * forward.x, i};
        }
    };
    if (near >= 0 && near < count) {
        // The stretch from a little behind the last known segment to well ahead of it, that
        // segment first: the best found there passes most of the others over at once.
        const auto window = [&](int k) {
            int i = near + k;
            if (loop)
                i = (i % count + count) % count;
            if (i >= 0 && i < count)
                tryOne(i, k);
        };
        window(0);
        for (int k = -kSearchBack; k <= 1; ++k)
            if (k != 0)
                window(k);
        // Further ahead a run of pieces far off is passed over whole.
        for (int k = 2; k <= kSearchAhead; k += kRunPieces) {
            int i = near + k;
            if (loop)
                i = (i % count + count) % count;
            if (i >= 0 && i < count && runPassesOver(i, p, bestDistance))
                continue;
            for (int m = k; m < k + kRunPieces && m <= kSearchAhead; ++m)
                window(m);
        }
        return best;
    }
    for (int i = 0; i < count; ++i)
        tryOne(i, i);
    return best;
}

glm::vec3 RoadGuide::segmentDirection(int i) const {
    const Piece& piece = pieces_[static_cast<std::size_t>(i)];
    return piece.span > 1e-4f ? glm::vec3(piece.forward.x, 0, piece.forward.y) : glm::vec3(0, 0, 1);
}

glm::vec3 RoadGuide::directionAt(float s, int near) const {
    return ready() ? segmentDirection(segmentAt(s, near)) : glm::vec3(0, 0, 1);
}

glm::vec3 RoadGuide::pointAt(float s, float x, int near) const {
    if (!ready())
        return glm::vec3(0);
    const int i = segmentAt(s, near);
    const glm::vec3& a = points_[static_cast<std::size_t>(i)];
    const glm::vec3& b = points_[static_cast<std::size_t>(i + 1)];
    const float from = lengths_[static_cast<std::size_t>(i)];
    const float span = lengths_[static_cast<std::size_t>(i + 1)] - from;
    const float along = (loop ? wrap(s) : s) - from;
    const glm::vec3 forward = segmentDirection(i);
    // Beyond the ends of an open line the last piece goes on straight.
    const glm::vec3 onLine = span > 1e-4f ? a + (b - a) * (along / span) : a;
    return onLine + rightOf(forward) * x;
}

float RoadGuide::speedForBendsAhead(float s, float distance, float cornering, float braking, int near) const {
    float limit = 1e9f;
    if (segmentCount() < 2)
        return limit;
    const int count = segmentCount();
    int i = segmentAt(s, near);
    // Each bend allows its own speed plus what braking takes off over the road up to it.
    float covered = lengths_[static_cast<std::size_t>(i)] - wrap(s);
    for (int n = 0; n < count && covered < distance; ++n) {
        const int next = i + 1 < count ? i + 1 : (loop ? 0 : -1);
        if (next < 0)
            break;
        const float lenA = lengths_[static_cast<std::size_t>(i + 1)] - lengths_[static_cast<std::size_t>(i)];
        covered += lenA;
        const float curvature = bends_[static_cast<std::size_t>(i)];
        if (curvature > 1e-5f) {
            // The bend starts half a segment before the corner between the two.
            const float before = std::max(covered - 0.5f * lenA, 0.0f);
            limit = std::min(limit, std::sqrt(cornering / curvature + 2 * braking * before));
        }
        i = next;
    }
    return limit;
}

}  // namespace tv
