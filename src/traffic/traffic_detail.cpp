#include "traffic/traffic_detail.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/game_layers.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/TrafficAIWheelScript.hpp"
#include "traffic/path_builder.hpp"
#include "traffic/wheel_drive.hpp"

namespace tv {
namespace {

// A car may go far only standing on its route: upright, its wheels on the ground, in its lane.
constexpr float kUpright = 0.9f;  ///< least vertical share of the car's up axis
constexpr float kOnRoute = 3.5f;  ///< most distance from its route's line, scene units
// The car ahead counts only in the same lane; one knocked aside is passed as the sensors would.
constexpr float kInLane = 2.5f;     ///< scene units from the route's line
constexpr float kBumperGap = 1.5f;  ///< least room between a far car and the car ahead, scene units
// Behind a car ahead a far car makes for the distance at which its sensors would brake: faster
// by this much per unit of room beyond it, slower by as much per unit short of it.
constexpr float kClosingRate = 0.5f;  ///< units per second per unit
constexpr float kFarBrake = 8;        ///< units per second² a far car slows at, at most
constexpr float kTurnRate = 6;        ///< share per second of the way to its heading a far car turns
// The road under each route is sampled every few metres, on the line and this far to either side.
constexpr float kRoadSpacing = 4;  ///< scene units along the route
constexpr float kRoadSide = 2;     ///< scene units
constexpr float kRoadLook = 3;     ///< how far above and below the line the road is looked for

// The rotation of a car heading along the level unit direction `way` (x, z) up `grade`: the
// turn about the vertical, then the pitch about the car's own x, from half angles without
// trigonometry (every far car turns once a frame).
glm::quat facingUp(const glm::vec2& way, float grade) {
    // The half-way quaternion between +z and `way`; facing nearly back 1 + z cancels, and equals
    // x^2 / (1 - z), which does not.
    const float w = way.y >= 0 ? 1 + way.y : way.x * way.x / (1 - way.y);
    const glm::quat turn = w > 1e-6f ? glm::normalize(glm::quat(w, 0, way.x, 0)) : glm::quat(0, 0, 1, 0);
    const float cosPitch = 1 / std::sqrt(1 + grade * grade);
    const float c = std::sqrt((1 + cosPitch) * 0.5f);
    const float s = std::copysign(std::sqrt(std::max(0.0f, (1 - cosPitch) * 0.5f)), grade);
    return turn * glm::quat(c, -s, 0, 0);  // nose up on a rising grade
}

// Part of the way from `from` to `to` (0..1), normalised: close enough to a spherical turn for
// the small turns of a car following its route.
glm::quat turnTowards(const glm::quat& from, glm::quat to, float share) {
    if (glm::dot(from, to) < 0)
        to = -to;
    const float k = clamp01(share);
    return glm::normalize(glm::quat(from.w + (to.w - from.w) * k, from.x + (to.x - from.x) * k,
                                    from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k));
}

float squared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void TrafficDetail::describe(TypeBuilder<TrafficDetail>& t) {
    t.field("racers", &TrafficDetail::racers)
        .field("cars", &TrafficDetail::cars)
        .field("nearDistance", &TrafficDetail::nearDistance)
        .field("farDistance", &TrafficDetail::farDistance)
        .field("behindNearDistance", &TrafficDetail::behindNearDistance)
        .field("behindFarDistance", &TrafficDetail::behindFarDistance)
        .field("aheadAngle", &TrafficDetail::aheadAngle)
        .field("behindAngle", &TrafficDetail::behindAngle)
        .field("player", &TrafficDetail::player)
        .field("rivalNearDistance", &TrafficDetail::rivalNearDistance)
        .field("rivalFarDistance", &TrafficDetail::rivalFarDistance)
        .field("settleTime", &TrafficDetail::settleTime);
}

void TrafficDetail::start() {
    const float now = time().sinceSceneLoad();
    std::vector<glm::vec3> points;
    std::vector<TrafficAIWheelScript*> drawn;
    for (const Ref<GameObject>& ref : cars) {
        GameObject* object = ref.get();
        AICarScript* driver = object ? object->getComponent<AICarScript>() : nullptr;
        Rigidbody* body = object ? object->getComponent<Rigidbody>() : nullptr;
        if (!driver || !body)
            continue;  // not a wheel-driven traffic car: nothing to take over
        points.clear();
        for (const Ref<GameObject>& point : pathFrom(driver->PathGroup.get()))
            if (point)
                points.push_back(point->transform().position());
        if (points.size() < 2)
            continue;
        Car car;
        car.object = object;
        car.driver = driver;
        car.body = body;
        car.wheels[0] = driver->wheelFL;
        car.wheels[1] = driver->wheelFR;
        car.wheels[2] = driver->wheelRL;
        car.wheels[3] = driver->wheelRR;
        drawn.clear();
        object->getComponentsInChildren(drawn, true);
        car.drawnWheels.assign(drawn.begin(), drawn.end());
        const WheelCollider* rear = driver->wheelRL ? driver->wheelRL.get() : driver->wheelRR.get();
        car.wheelRadius = rear ? rear->radius : 0.35f;
        car.route = routeOf(driver->PathGroup.get(), points);
        car.readySince = now + settleTime;
        routes_[static_cast<std::size_t>(car.route)].order.push_back(static_cast<int>(cars_.size()));
        cars_.push_back(car);
    }
    racerAt_.reserve(racers.size());
    racerSeen_.reserve(racers.size());
}

int TrafficDetail::routeOf(const GameObject* group, const std::vector<glm::vec3>& points) {
    for (std::size_t i = 0; i < routes_.size(); ++i)
        if (routes_[i].group == group)
            return static_cast<int>(i);
    Route route;
    route.group = group;
    route.profile = RouteProfile(points);
    sampleRoad(route.profile);
    routes_.push_back(std::move(route));
    return static_cast<int>(routes_.size()) - 1;
}

void TrafficDetail::sampleRoad(RouteProfile& profile) {
    // Once, at the start: the road's height under the line and a little to either side of it,
    // every few metres. A far car then stands on the road where it is, banked bends and round
    // crests included, without a ray of its own.
    PhysicsWorld& world = platform().physics;
    const unsigned ground = layerMask(gameLayers::Ground);
    std::vector<RouteProfile::RoadSample> samples;
    samples.reserve(static_cast<std::size_t>(profile.length() / kRoadSpacing) + 2);
    bool any = false;
    for (float s = 0; s <= profile.length() + kRoadSpacing * 0.5f; s += kRoadSpacing) {
        glm::vec2 right;
        const glm::vec3 on = profile.lineAt(s, right) + glm::vec3(0, kRoadLook, 0);
        const glm::vec3 side(right.x * kRoadSide, 0, right.y * kRoadSide);
        // Straight down on the line, on its left and on its right: one search of the world.
        const glm::vec3 origins[3] = {on, on - side, on + side};
        const glm::vec3 down[3] = {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}};
        RaycastHit hits[3];
        const unsigned found = world.raycastBatch(origins, down, hits, 3, 2 * kRoadLook, ground);
        if (!(found & 1u)) {
            // No road under the line here: the sample before (or the route's own height).
            samples.push_back(samples.empty() ? RouteProfile::RoadSample{on.y - kRoadLook, 0}
                                              : samples.back());
            continue;
        }
        any = true;
        RouteProfile::RoadSample sample;
        sample.height = hits[0].point.y;
        const bool left = found & 2u, onRight = found & 4u;
        if (left && onRight)
            sample.crossfall = (hits[2].point.y - hits[1].point.y) / (2 * kRoadSide);
        else if (onRight)
            sample.crossfall = (hits[2].point.y - sample.height) / kRoadSide;
        else if (left)
            sample.crossfall = (sample.height - hits[1].point.y) / kRoadSide;
        samples.push_back(sample);
    }
    if (any)
        profile.setRoad(std::move(samples), kRoadSpacing);
}

bool TrafficDetail::isFar(const GameObject& car) const {
    for (const Car& c : cars_)
        if (c.object.get() == &car)
            return c.far;
    return false;
}

int TrafficDetail::farCount() const {
    return static_cast<int>(std::count_if(cars_.begin(), cars_.end(), [](const Car& c) { return c.far; }));
}

void TrafficDetail::update() {
    const float dt = time().deltaTime;
    const float now = time().sinceSceneLoad();
    trackRacers();
    const float rivalNear2 = rivalNearDistance * rivalNearDistance;
    const float rivalFar2 = rivalFarDistance * rivalFarDistance;
    for (Car& car : cars_) {
        // What is still there, looked up once a frame: nothing below removes a car.
        car.objectNow = car.object.get();
        car.driverNow = car.driver.get();
        car.bodyNow = car.body.get();
        if (!car.live())
            continue;
        measure(car);
        const glm::vec3 at = car.objectNow->transform().position();
        if (!closeToChange(car, at)) {
            car.leaving = false;  // no racer can be near yet, nor all of them far
            continue;
        }
        const Closest closest = closestRacers(at);
        if (car.far) {
            // Handed back after this frame's move.
            car.leaving = playerBringsNear(closest) || closest.rival < rivalNear2;
        } else if (closest.rival > rivalFar2 && playerLetsGoFar(closest) && mayGoFar(car, now)) {
            goFar(car);
            car.fresh = true;  // physics moved it this frame already
        }
        rememberCheck(car, at, closest);
    }
    for (Route& route : routes_) {
        sortRoute(route);
        const std::size_t count = route.order.size();
        for (std::size_t k = 0; k < count; ++k) {
            Car& car = cars_[static_cast<std::size_t>(route.order[k])];
            if (!car.far || !car.live())
                continue;
            if (car.fresh) {
                car.fresh = false;
                continue;
            }
            // The nearest car further on in the lane; none beyond the route's end, where a car is
            // put back on the first point rather than driving on.
            const Car* ahead = nullptr;
            for (std::size_t m = k + 1; m < count && !ahead; ++m) {
                const Car& other = cars_[static_cast<std::size_t>(route.order[m])];
                if (other.objectNow && other.driverNow && std::fabs(other.across) <= kInLane)
                    ahead = &other;
            }
            moveAlongRoute(car, ahead, ahead ? ahead->progress - car.progress : 0.0f, dt);
            if (car.leaving)
                goNear(car, now);
        }
    }
}

void TrafficDetail::trackRacers() {
    // The racers' positions, and the longest way any of them went since the last frame. The same
    // racers as then, or every car's distances are measured afresh (one left the race, say).
    bool same = true;
    float furthest = 0;  // squared
    std::size_t n = 0;
    const GameObject* playerCar = player.get();
    const int playerBefore = playerAt_;
    playerAt_ = -1;
    playerHeading_ = glm::vec2(0);
    for (const Ref<GameObject>& racer : racers) {
        const GameObject* r = racer.get();
        if (!r)
            continue;
        const glm::vec3 at = r->transform().position();
        if (r == playerCar) {
            playerAt_ = static_cast<int>(n);
            const glm::vec3 forward = r->transform().forward();
            const float level = std::sqrt(forward.x * forward.x + forward.z * forward.z);
            if (level > 1e-4f)
                playerHeading_ = glm::vec2(forward.x, forward.z) / level;
        }
        if (n < racerSeen_.size()) {
            same = same && racerSeen_[n] == r;
            if (same)
                furthest = std::max(furthest, squared(at, racerAt_[n]));
            racerSeen_[n] = r;
            racerAt_[n] = at;
        } else {
            same = false;
            racerSeen_.push_back(r);
            racerAt_.push_back(at);
        }
        ++n;
    }
    if (n != racerSeen_.size() || playerAt_ != playerBefore) {
        same = false;
        racerSeen_.resize(n);
        racerAt_.resize(n);
    }
    racerRun_ += std::sqrt(furthest);
    if (!same)
        for (Car& car : cars_)
            car.slack = 0;
}

TrafficDetail::Closest TrafficDetail::closestRacers(const glm::vec3& at) const {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    Closest closest{kNone, kNone, 1};
    for (std::size_t i = 0; i < racerAt_.size(); ++i) {
        const float d = squared(at, racerAt_[i]);
        if (static_cast<int>(i) != playerAt_) {
            closest.rival = std::min(closest.rival, d);
            continue;
        }
        closest.player = d;
        const glm::vec2 way(at.x - racerAt_[i].x, at.z - racerAt_[i].z);
        const float length = glm::length(way);
        if (length > 1e-4f)
            closest.bearing = glm::dot(way, playerHeading_) / length;
    }
    return closest;
}

bool TrafficDetail::playerBringsNear(const Closest& closest) const {
    if (closest.player < behindNearDistance * behindNearDistance)
        return true;
    return closest.player < nearDistance * nearDistance &&
           closest.bearing > std::cos(glm::radians(aheadAngle));
}

bool TrafficDetail::playerLetsGoFar(const Closest& closest) const {
    if (closest.player > farDistance * farDistance)
        return true;
    return closest.player > behindFarDistance * behindFarDistance &&
           closest.bearing < std::cos(glm::radians(behindAngle));
}

bool TrafficDetail::closeToChange(const Car& car, const glm::vec3& at) const {
    // Since the check the distance to any racer changed by at most the way the car went (as the
    // crow flies) and the way the furthest-going racer went: within the slack, nothing changes.
    if (!(car.slack > 0))
        return true;
    const double left = static_cast<double>(car.slack) - (racerRun_ - car.checkedRun);
    if (!(left > 0))
        return true;
    return !(static_cast<double>(squared(at, car.checkedAt)) < left * left);
}

void TrafficDetail::rememberCheck(Car& car, const glm::vec3& at, const Closest& closest) const {
    // A far car changes once the player's car or another racer is within its near distance: the
    // nearer of the two bounds it. A near one changes once both are beyond their far distances:
    // the further. The player's car may turn round between two frames (or be put back facing
    // elsewhere), so its distances bound the change whichever way it faces: the longer near
    // distance, the shorter far one. A little is kept back for the rounding of the distances.
    constexpr float kRounding = 0.5f;  ///< scene units
    const float player = std::sqrt(closest.player), rival = std::sqrt(closest.rival);
    const float playerNear = std::max(nearDistance, behindNearDistance);
    const float playerFar = std::min(farDistance, behindFarDistance);
    car.slack = (car.far ? std::min(player - playerNear, rival - rivalNearDistance)
                         : std::max(playerFar - player, rivalFarDistance - rival)) -
                kRounding;
    car.checkedAt = at;
    car.checkedRun = racerRun_;
}

void TrafficDetail::measure(Car& car) {
    const RouteProfile& profile = routes_[static_cast<std::size_t>(car.route)].profile;
    const glm::vec3 at = car.objectNow->transform().position();
    const int target = car.driverNow->currentPathobj;
    car.progress = profile.progress(at, target);
    // A far car still where its last move left it, making for the same point, is as far across.
    if (!(car.far && target == car.movedToward && at == car.movedTo))
        car.across = profile.across(at, target);
}

void TrafficDetail::sortRoute(Route& route) {
    // Cars keep their order along a lane from frame to frame: an insertion sort is a single pass.
    std::vector<int>& order = route.order;
    for (std::size_t i = 1; i < order.size(); ++i) {
        const int car = order[i];
        const float s = cars_[static_cast<std::size_t>(car)].progress;
        std::size_t j = i;
        for (; j > 0 && cars_[static_cast<std::size_t>(order[j - 1])].progress > s; --j)
            order[j] = order[j - 1];
        order[j] = car;
    }
}

bool TrafficDetail::mayGoFar(const Car& car, float now) const {
    if (now < car.readySince || std::fabs(car.across) > kOnRoute || car.bodyNow->isKinematic())
        return false;
    if (car.objectNow->transform().up().y < kUpright)
        return false;
    for (const Ref<WheelCollider>& wheel : car.wheels)
        if (wheel && !wheel->isGrounded())
            return false;
    return true;
}

void TrafficDetail::goFar(Car& car) {
    const Transform& t = car.objectNow->transform();
    const RouteProfile& profile = routes_[static_cast<std::size_t>(car.route)].profile;
    car.speed = std::max(0.0f, glm::dot(car.bodyNow->velocity(), t.forward()));
    car.rideHeight =
        t.position().y - profile.roadAt(car.progress, car.across, car.driverNow->currentPathobj).height;
    car.bodyNow->setIsKinematic(true);
    car.driverNow->setMovedAlongRoute(true);
    car.far = true;
    car.shownRpm = std::numeric_limits<float>::quiet_NaN();
    car.movedToward = -1;
    poseDrawnWheels(car, false);
}

void TrafficDetail::goNear(Car& car, float now) {
    car.driverNow->setMovedAlongRoute(false);
    car.bodyNow->setIsKinematic(false);
    car.bodyNow->setVelocity(car.objectNow->transform().forward() * car.speed);
    car.bodyNow->setAngularVelocity(glm::vec3(0));
    car.far = false;
    car.leaving = false;
    car.slack = 0;  // measured afresh next frame, against farDistance
    car.readySince = now + settleTime;
    poseDrawnWheels(car, true);  // in this frame's late updates already
}

void TrafficDetail::poseDrawnWheels(Car& car, bool on) {
    for (const Ref<TrafficAIWheelScript>& wheel : car.drawnWheels)
        if (TrafficAIWheelScript* w = wheel.get())
            w->setEnabled(on);
}

float TrafficDetail::speedOf(const Car& car) const {
    if (car.far)
        return car.speed;
    return car.bodyNow ? glm::length(car.bodyNow->velocity()) : 0.0f;
}

void TrafficDetail::moveAlongRoute(Car& car, const Car* ahead, float gap, float dt) {
    if (dt <= 0)
        return;
    AICarScript& driver = *car.driverNow;
    const int before = driver.currentPathobj;
    // The next point and the end-of-path rule; the steering only as the car is handed back,
    // when its drawn wheels show it again.
    if (car.leaving)
        driver.GetSteer();
    else
        driver.followPathUnseen();
    if (driver.currentPathobj == 0 && before != 0) {
        // Put back on the first point at a standstill, with the point's rotation: on the road there,
        // where a car on its wheels would settle.
        car.speed = 0;
        Transform& t = car.objectNow->transform();
        glm::vec3 at = t.position();
        const RouteProfile& profile = routes_[static_cast<std::size_t>(car.route)].profile;
        car.progress = profile.progress(at, 0);
        car.across = profile.across(at, 0);
        at.y = profile.roadAt(car.progress, car.across, 0).height + car.rideHeight;
        t.setPosition(at);
        car.movedToward = -1;
        showWheels(car);
        return;
    }
    const int target = driver.currentPathobj;
    const GameObject* point = target >= 0 && target < static_cast<int>(driver.path.size())
                                  ? driver.path[static_cast<std::size_t>(target)].get()
                                  : nullptr;
    if (!point)
        return;
    Transform& t = car.objectNow->transform();
    glm::vec3 at = t.position();
    const glm::vec3 aim = point->transform().position();
    glm::vec2 way(aim.x - at.x, aim.z - at.z);
    const float left = glm::length(way);
    if (left < 1e-4f)
        return;
    way /= left;

    // Its top speed, or what keeps it behind the car ahead; gained as its drive would.
    float wanted = wheeldrive::unitsPerSecondAt(driver.topSpeed);
    float room = left;
    if (ahead) {
        const float keep =
            driver.frontSensorstartpoint + driver.sensorLength + ahead->driverNow->frontSensorstartpoint;
        const float closest =
            driver.frontSensorstartpoint + ahead->driverNow->frontSensorstartpoint + kBumperGap;
        wanted = std::min(wanted, std::max(0.0f, speedOf(*ahead) + (gap - keep) * kClosingRate));
        room = std::min(room, std::max(0.0f, gap - closest));
    }
    // The drive's pull, as its rear wheels give it below the top speed (an "Increase" zone
    // changes it).
    const float drive = 2 * driver.driveTorque() / std::max(car.wheelRadius, 0.05f) / car.bodyNow->mass();
    car.speed = car.speed < wanted ? std::min(wanted, car.speed + drive * dt)
                                   : std::max(wanted, car.speed - kFarBrake * dt);
    const float travel = std::min(car.speed * dt, room);
    car.speed = std::min(car.speed, travel / dt);

    const RouteProfile& profile = routes_[static_cast<std::size_t>(car.route)].profile;
    car.progress += travel;
    at.x += way.x * travel;
    at.z += way.y * travel;
    car.across = profile.across(at, target);
    const RouteProfile::Height road = profile.roadAt(car.progress, car.across, target);
    at.y = road.height + car.rideHeight;
    t.setPositionAndRotation(at, turnTowards(t.rotation(), facingUp(way, road.grade), dt * kTurnRate));
    car.movedTo = at;  // the height aside, where `across` was measured
    car.movedToward = target;
    showWheels(car);
}

void TrafficDetail::showWheels(Car& car) {
    const float rpm = wheeldrive::rollingRpm(car.speed, car.wheelRadius);
    // A far car's wheels are not simulated: nothing but this sets their rate, which at a steady
    // speed stays as it was.
    if (rpm != car.shownRpm) {
        for (const Ref<WheelCollider>& wheel : car.wheels)
            if (WheelCollider* w = wheel.get())
                w->setRpm(rpm);
        car.shownRpm = rpm;
        car.shownSpeed = wheeldrive::measuredSpeed(car.wheelRadius, rpm);
    }
    car.driverNow->currentSpeed = car.shownSpeed;
}

}  // namespace tv
