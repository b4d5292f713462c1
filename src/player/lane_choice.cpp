#include "player/lane_choice.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tv {
namespace {

constexpr float kHorizon = 4;           ///< seconds of driving a lane is judged over
constexpr float kStandoff = 7;          ///< scene units kept to what is ahead when stopped behind it
constexpr float kBraking = 6;           ///< units per second squared the driver is willing to brake at
constexpr float kSideMargin = 0.4f;     ///< scene units kept beside what is passed
constexpr float kSwitchCost = 8;        ///< progress a lane change must win, per lane crossed
constexpr float kStayBonus = 6;         ///< progress the lane kept to is worth beyond its own
constexpr float kClosedLaneCost = 300;  ///< progress a closed lane ahead costs
constexpr float kHazardCost = 1000;     ///< and more when it is too close to stop for
constexpr float kGateReach = 160;       ///< scene units ahead a gate restricts the lanes
constexpr float kGateCost = 600;        ///< progress a lane that misses the next gate costs
constexpr float kDropBack = 4;          ///< units per second below a car that cuts in alongside
constexpr float kDriftLook = 1.5f;
constexpr float kMergeAhead =
    140;  ///< scene units before a closed stretch its lane's cars are expected to move over
constexpr float kMergeWidth = 3;  ///< scene units either way a merging car may move into  ///< seconds ahead
                                  ///< a car drifting across is counted in its new lane

/// The nearest thing ahead whose sides reach into the strip lo..hi across the road.
struct Ahead {
    float gap = kPlanningReach;  ///< its tail to the driver's nose, scene units, capped
    float speed = 0;
    bool hazard = false;
    bool found = false;
};

// The strip across the road a car takes up over the next moments: a car changing lanes is in
// both of them, and so is one whose lane is closed a little way ahead of it.
struct Span {
    float lo, hi;
};
Span acrossSoon(const SeenObstacle& o) {
    const float drift = o.drift * kDriftLook;
    Span span{o.x - o.halfWidth + std::min(drift, 0.0f), o.x + o.halfWidth + std::max(drift, 0.0f)};
    if (o.merging) {
        span.lo -= kMergeWidth;
        span.hi += kMergeWidth;
    }
    return span;
}

// The strips of what is seen, worked out once for a choice that reads each of them for every
// lane (as many as a road holds; beyond that they are worked out as they are read).
class Strips {
  public:
    explicit Strips(std::span<const SeenObstacle> seen) : seen_(seen), kept_(seen.size() <= kKept) {
        if (kept_)
            for (std::size_t i = 0; i < seen.size(); ++i)
                spans_[i] = acrossSoon(seen[i]);
    }
    std::size_t size() const { return seen_.size(); }
    const SeenObstacle& seen(std::size_t i) const { return seen_[i]; }
    Span across(std::size_t i) const { return kept_ ? spans_[i] : acrossSoon(seen_[i]); }

  private:
    static constexpr std::size_t kKept = 64;
    std::span<const SeenObstacle> seen_;
    bool kept_;
    std::array<Span, kKept> spans_;
};

Ahead nearestAhead(const DriverState& d, float lo, float hi, const Strips& strips) {
    Ahead best;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const SeenObstacle& o = strips.seen(i);
        const Span across = strips.across(i);
        if (across.hi < lo - d.halfWidth - kSideMargin || across.lo > hi + d.halfWidth + kSideMargin)
            continue;
        if (o.s + o.halfLength < d.s - d.halfLength)
            continue;  // already behind
        const float gap = (o.s - o.halfLength) - (d.s + d.halfLength);
        if (gap < best.gap) {
            best = {gap, o.speed, o.hazard, true};
        }
    }
    return best;
}

// Progress over the horizon along a lane with `ahead` in it.
float progressIn(const DriverState& d, const Ahead& ahead) {
    const float free = d.topSpeed * kHorizon;
    if (!ahead.found || ahead.gap >= kPlanningReach)
        return free;
    if (ahead.hazard) {
        // A closed lane goes nowhere however long one waits: leave it while there is room, and
        // above all before it is too late to stop.
        const float stopping = d.speed * d.speed / (2 * kBraking) + kStandoff;
        return ahead.gap - kStandoff - kClosedLaneCost -
               (ahead.gap < stopping + d.speed ? kHazardCost : 0.0f);
    }
    return std::min(free, ahead.gap - kStandoff + ahead.speed * kHorizon);
}

// True when moving across to `targetX` sweeps past nothing beside or just ahead of the car.
bool canMoveTo(const DriverState& d, float targetX, const Strips& strips) {
    if (std::fabs(targetX - d.x) < 0.2f)
        return true;
    const float dir = targetX > d.x ? 1.0f : -1.0f;
    // Only the strip the car sweeps into: what is in its own way now is braked for instead.
    const float lo = dir > 0 ? d.x + d.halfWidth : targetX - d.halfWidth;
    const float hi = dir > 0 ? targetX + d.halfWidth : d.x - d.halfWidth;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const SeenObstacle& o = strips.seen(i);
        const Span across = strips.across(i);
        if (across.hi < lo - kSideMargin || across.lo > hi + kSideMargin)
            continue;
        const float closing = d.speed - o.speed;
        // A move takes a couple of seconds: what comes up from behind must not reach the car in it.
        const float behindRoom = 3 + std::max(0.0f, -closing) * 2.2f;
        const float aheadRoom = 4 + std::max(0.0f, closing) * 1.2f;
        if (o.s + o.halfLength > d.s - d.halfLength - behindRoom &&
            o.s - o.halfLength < d.s + d.halfLength + aheadRoom)
            return false;
    }
    return true;
}

float gateCost(const DriverState& d, float laneX, std::span<const RoadGate> gates) {
    for (const RoadGate& g : gates) {
        const float ahead = g.s - d.s;
        if (ahead < 0 || ahead > kGateReach)
            continue;
        // Only the next gate counts.
        return std::fabs(laneX - g.x) > g.halfWidth - d.halfWidth ? kGateCost * (1 - ahead / kGateReach) : 0;
    }
    return 0;
}

}  // namespace

void markMergingCars(std::span<SeenObstacle> seen) {
    // Hazards are few and most roads have none: each closed stretch looks for the cars it moves over.
    for (const SeenObstacle& closed : seen) {
        if (!closed.hazard)
            continue;
        for (SeenObstacle& car : seen) {
            if (car.hazard)
                continue;
            const float ahead = (closed.s - closed.halfLength) - (car.s + car.halfLength);
            if (ahead > -car.halfLength && ahead < kMergeAhead &&
                std::fabs(closed.x - car.x) < closed.halfWidth + car.halfWidth * 0.5f)
                car.merging = true;
        }
    }
}

LanePlan chooseLane(const DriverState& d, std::span<const float> lanes, std::span<const SeenObstacle> seen,
                    std::span<const RoadGate> gates) {
    LanePlan plan;
    if (lanes.empty())
        return plan;
    const Strips strips(seen);
    const int count = static_cast<int>(lanes.size());
    const int wanted = std::clamp(d.lane, 0, count - 1);
    // The lane the car is in now, which it can always stay in; a move under way must still be
    // safe to finish, or it is given up.
    int inLane = 0;
    for (int i = 1; i < count; ++i)
        if (std::fabs(lanes[static_cast<std::size_t>(i)] - d.x) <
            std::fabs(lanes[static_cast<std::size_t>(inLane)] - d.x))
            inLane = i;
    int best = inLane;
    float bestScore = -std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const float x = lanes[static_cast<std::size_t>(i)];
        if (i != inLane && !canMoveTo(d, x, strips))
            continue;
        const Ahead ahead = nearestAhead(d, x, x, strips);
        if (i != inLane && ahead.found && ahead.gap < 0)
            continue;  // something alongside in that lane
        const float score = progressIn(d, ahead) - kSwitchCost * static_cast<float>(std::abs(i - inLane)) +
                            (i == wanted ? kStayBonus : 0.0f) - gateCost(d, x, gates);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    plan.lane = best;
    const float targetX = lanes[static_cast<std::size_t>(best)];
    const Ahead there = nearestAhead(d, targetX, targetX, strips);
    plan.clearAhead = there.found ? std::clamp(there.gap, 0.0f, kPlanningReach) : kPlanningReach;
    // Until the move is over the car is in both lanes: whatever is ahead in either counts.
    const Ahead inWay = nearestAhead(d, std::min(d.x, targetX), std::max(d.x, targetX), strips);
    plan.gapAhead = inWay.found ? std::min(inWay.gap, kPlanningReach) : kPlanningReach;
    if (!inWay.found || inWay.gap >= kPlanningReach) {
        plan.safeSpeed = d.topSpeed;
    } else if (inWay.gap < 0) {
        // Alongside and coming across: drop back behind it.
        plan.safeSpeed = std::max(0.0f, inWay.speed - kDropBack);
    } else {
        const float theirs = inWay.hazard ? 0 : std::max(inWay.speed, 0.0f);
        const float room = std::max(inWay.gap - kStandoff, 0.0f);
        plan.safeSpeed = std::min(d.topSpeed, std::sqrt(theirs * theirs + 2 * kBraking * room));
    }
    plan.boxedIn = there.found && !there.hazard && there.gap < 40 && there.speed < d.topSpeed * 0.8f;
    return plan;
}

}  // namespace tv
