#include "platform/vehicle/computer_driver.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicle/brake_zone.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"

namespace tv {
namespace {

constexpr float kKmh = 3.6f;             // km/h in one m/s
constexpr float kBraking = 6;            // m/s² the driver plans to brake with ahead of a bend
constexpr float kLookAheadTime = 0.35f;  // s of travel added to the steering look-ahead
constexpr float kPassGate = 4;           // times the reach: beyond this a point is never passed
constexpr int kMostSteerPoints = 8;      // route points walked to find the steering target
constexpr int kMostPlanPoints = 32;      // route points looked at for the speed plan
constexpr float kStraight = 1e6f;        // metres: the radius of no bend at all
constexpr float kRoundingRoom = 1e-5f;   // relative: more than the rounding of a square and its root

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0, v.z};
}

// The unit direction of `v` across the ground, or zero for a vector too short to have one.
glm::vec3 groundDirection(const glm::vec3& v) {
    const glm::vec3 f = flat(v);
    const float length = glm::length(f);
    return length > 1e-3f ? f / length : glm::vec3(0);
}

}  // namespace

void ComputerDriver::describe(TypeBuilder<ComputerDriver>& t) {
    t.field("reversePath", &ComputerDriver::reversePath)
        .field("currentWaypoint", &ComputerDriver::currentWaypoint);
    t.field("waypointReach", &ComputerDriver::waypointReach)
        .field("cornerSpeed", &ComputerDriver::cornerSpeed)
        .field("cornerGrip", &ComputerDriver::cornerGrip)
        .field("pace", &ComputerDriver::pace)
        .field("lookAhead", &ComputerDriver::lookAhead);
}

void ComputerDriver::start() {
    car_ = getComponent<VehicleController>();
    setOffFrom_ = transform().position();
    if (VehicleController* car = car_.get())
        car->setComputerInput({});  // from now on the player's input never reaches this car
}

int ComputerDriver::stepFrom(int index, int count) const {
    const int next = index + (reversePath ? -1 : 1);
    return next >= count ? 0 : next < 0 ? count - 1 : next;
}

ComputerDriver::Leg ComputerDriver::legInto(const WaypointContainer::Points& route, int index) const {
    const int count = route.count();
    const int first = reversePath ? count - 1 : 0;
    const int last = reversePath ? 0 : count - 1;
    Leg leg;
    leg.to = route.at(index);
    leg.after = index == last && !route.loop ? leg.to : route.at(stepFrom(index, count));
    if (index != first || (route.loop && laps_ > 0)) {
        leg.from = route.point(reversePath ? index + 1 : index - 1);
    } else if (glm::length(flat(leg.to - setOffFrom_)) > 1) {
        leg.from = setOffFrom_;
    } else {
        leg.from = leg.to - groundDirection(leg.after - leg.to) * std::max(waypointReach, 1.0f);
    }
    return leg;
}

void ComputerDriver::advance(int count) {
    if (count <= 0)
        return;
    const int next = stepFrom(currentWaypoint, count);
    if (next == (reversePath ? count - 1 : 0))
        ++laps_;
    currentWaypoint = next;
}

bool ComputerDriver::beyond(const Leg& leg, const glm::vec3& offset) {
    // Beyond the point means past the line through it square to the route there (the bisector
    // of its two legs), so a car running wide of a bend still counts it as passed. A leg is
    // driven for many steps: its bisector is kept while the leg's three points stay where they were.
    if (!bisectorKnown_ || leg.from != bisectorLeg_.from || leg.to != bisectorLeg_.to ||
        leg.after != bisectorLeg_.after) {
        glm::vec3 along = groundDirection(leg.to - leg.from) + groundDirection(leg.after - leg.to);
        if (glm::length(along) < 1e-3f)
            along = groundDirection(leg.to - leg.from);
        bisector_ = along;
        bisectorLeg_ = leg;
        bisectorKnown_ = true;
    }
    return glm::dot(offset, bisector_) > 0;
}

ComputerDriver::Leg ComputerDriver::passReachedPoints(const WaypointContainer::Points& route, int count) {
    const glm::vec3 at = flat(transform().position());
    for (int i = 0; i < count; ++i) {
        const Leg leg = legInto(route, currentWaypoint);
        const glm::vec3 offset = at - flat(leg.to);
        const float distance = glm::length(offset);
        // Within reach the point is passed; beyond the gate it is not, wherever the car is.
        if (distance >= waypointReach && (distance >= waypointReach * kPassGate || !beyond(leg, offset)))
            return leg;
        advance(count);
    }
    return legInto(route, currentWaypoint);  // every point passed at once: round to where it began
}

glm::vec3 ComputerDriver::steeringTarget(const WaypointContainer::Points& route, const Leg& leg, int count,
                                         float distance) const {
    // From the car's place on the leg it is driving, `distance` further along the route.
    const glm::vec3 legLine = leg.to - leg.from;
    const float legLength2 = glm::dot(flat(legLine), flat(legLine));
    const float t =
        legLength2 > 1e-6f
            ? clamp01(glm::dot(flat(transform().position() - leg.from), flat(legLine)) / legLength2)
            : 1.0f;
    glm::vec3 from = leg.from + legLine * t;
    int index = currentWaypoint;
    const int last = reversePath ? 0 : count - 1;
    for (int i = 0; i < kMostSteerPoints; ++i) {
        const glm::vec3 to = i == 0 ? leg.to : route.at(index);  // the leg ends at the point driven at
        const float length = glm::length(flat(to - from));
        if (length >= distance)
            return from + (to - from) * (distance / length);
        distance -= length;
        from = to;
        if (index == last && !route.loop)
            break;
        index = stepFrom(index, count);
    }
    return from;
}

void ComputerDriver::measureBends(const WaypointContainer& measured, const WaypointContainer::Points& route,
                                  int count) {
    measuredRoute_ = &measured;
    bendRadius_.assign(static_cast<std::size_t>(count), kStraight);
    flatPoints_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        flatPoints_[static_cast<std::size_t>(i)] = flat(route.point(i));
    legLengths_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        legLengths_[static_cast<std::size_t>(i)] =
            glm::length(flatPoints_[static_cast<std::size_t>(i + 1 < count ? i + 1 : 0)] -
                        flatPoints_[static_cast<std::size_t>(i)]);
    for (int i = 0; i < count; ++i) {
        if (!route.loop && (i == 0 || i == count - 1))
            continue;  // an open route's ends have one leg each: no bend
        const glm::vec3 here = route.point(i);
        const glm::vec3 in = flat(here - route.point(i - 1)), out = flat(route.point(i + 1) - here);
        const float lengthIn = glm::length(in), lengthOut = glm::length(out);
        if (lengthIn < 1e-3f || lengthOut < 1e-3f)
            continue;
        const float turn = std::acos(std::clamp(glm::dot(in, out) / (lengthIn * lengthOut), -1.0f, 1.0f));
        if (turn > 1e-3f)
            bendRadius_[static_cast<std::size_t>(i)] = 0.5f * (lengthIn + lengthOut) / turn;
    }
    bendSpeedsMeasured_ = false;
}

void ComputerDriver::measureBendSpeeds() {
    const float slowest = cornerSpeed / kKmh;
    if (bendSpeedsMeasured_ && bendSpeedsGrip_ == cornerGrip && bendSpeedsSlowest_ == slowest)
        return;
    bendSpeeds2_.resize(bendRadius_.size());
    for (std::size_t i = 0; i < bendRadius_.size(); ++i) {
        const float through = std::max(slowest, std::sqrt(cornerGrip * bendRadius_[i]));
        bendSpeeds2_[i] = through * through;
    }
    bendSpeedsGrip_ = cornerGrip;
    bendSpeedsSlowest_ = slowest;
    bendSpeedsMeasured_ = true;
}

float ComputerDriver::bendLimit(const WaypointContainer& route, const WaypointContainer::Points& points,
                                int count, float maxSpeed) {
    // A route handed over later (another of the same length) is measured afresh.
    if (&route != measuredRoute_ || static_cast<int>(bendRadius_.size()) != count)
        measureBends(route, points, count);
    measureBendSpeeds();
    // Each bend ahead allows the speed it can be taken at plus what braking over the distance to
    // it takes off; the lowest of those holds now.
    const float top = maxSpeed / kKmh, slowest = cornerSpeed / kKmh;
    const float horizon = top * top / (2 * kBraking) + waypointReach;
    const int last = reversePath ? 0 : count - 1;
    // `ahead` runs to the point before the one looked at, `leg` on from there to it.
    float ahead = 0, limit = top;
    float leg =
        glm::length(flatPoints_[static_cast<std::size_t>(currentWaypoint)] - flat(transform().position()));
    // Once even the slowest bend this far on would allow the limit (with room for rounding), no
    // bend further on can lower it.
    float beyondReach = limit * limit * (1 + kRoundingRoom);
    int index = currentWaypoint;
    for (int i = 0; i < kMostPlanPoints && ahead < horizon; ++i) {
        ahead += leg;
        const float allowed = std::sqrt(bendSpeeds2_[static_cast<std::size_t>(index)] + 2 * kBraking * ahead);
        if (allowed < limit) {
            limit = allowed;
            beyondReach = limit * limit * (1 + kRoundingRoom);
        }
        if ((index == last && !route.loop) || slowest * slowest + 2 * kBraking * ahead > beyondReach)
            break;
        const int next = stepFrom(index, count);
        // The leg between two points, whichever way the route is driven.
        leg = legLengths_[static_cast<std::size_t>(reversePath ? next : index)];
        index = next;
    }
    return limit * kKmh;
}

float ComputerDriver::zoneLimit() {
    zones_.erase(std::remove_if(zones_.begin(), zones_.end(), [](const Ref<BrakeZone>& z) { return !z; }),
                 zones_.end());
    float limit = 1e9f;
    for (const Ref<BrakeZone>& z : zones_)
        limit = std::min(limit, z->targetSpeed);
    return limit;
}

void ComputerDriver::fixedUpdate() {
    VehicleController* car = car_.get();
    if (!car)
        return;
    const WaypointContainer* route = waypointsContainer.get();
    const int count = route ? route->count() : 0;
    if (count == 0) {
        car->setComputerInput({0, 1, 0, true});
        return;
    }
    // Nothing comes or goes during the step: the route's points are looked up once for it.
    const WaypointContainer::Points points = route->points();
    currentWaypoint = std::clamp(currentWaypoint, 0, count - 1);
    const Leg leg = passReachedPoints(points, count);

    const float speed = car->speed();
    const glm::vec3 target = steeringTarget(points, leg, count, lookAhead + speed / kKmh * kLookAheadTime);
    const glm::vec3 local = transform().inverseTransformPoint(target);
    const float angle = glm::degrees(std::atan2(local.x, std::max(local.z, 0.1f)));
    const float steer = std::clamp(angle / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);

    // A car pointing well off its line must not run wide while it turns back to it.
    const float steeringLimit = glm::mix(car->maxSpeed, cornerSpeed, clamp01(std::fabs(angle) / 45.0f));
    const float top = car->maxSpeed * std::clamp(pace, 0.5f, 1.0f);
    targetSpeed_ = std::min({top, bendLimit(*route, points, count, top), steeringLimit, zoneLimit()});

    DrivingCommand c;
    c.steer = steer;
    c.throttle = speed < targetSpeed_ ? clamp01((targetSpeed_ - speed) / 10.0f + 0.2f) : 0.0f;
    // Hard on the brakes until close to the wanted speed, as a driver does.
    c.brake = speed > targetSpeed_ + 3 ? clamp01((speed - targetSpeed_) / 10.0f) : 0.0f;
    car->setComputerInput(c);
}

void ComputerDriver::onTriggerEnter(Collider& other) {
    if (BrakeZone* zone = other.getComponent<BrakeZone>())
        zones_.push_back(zone);
}

void ComputerDriver::onTriggerExit(Collider& other) {
    if (BrakeZone* zone = other.getComponent<BrakeZone>()) {
        auto it = std::find(zones_.begin(), zones_.end(), zone);
        if (it != zones_.end())
            zones_.erase(it);
    }
}

}  // namespace tv
