/*
 * Drives a car one physics step at a time, turning its place on the road into pedals, steering and
 * button taps. Each step locates the car on the guide's line, refreshes what is seen around it,
 * lets chooseLane pick a lane and a speed, then steers for a point ahead in that lane. The lane,
 * segment and plan carry over between steps, so each search starts from the last answer. Nothing
 * is driven until both a vehicle controller and a guide that is ready and has lanes are there.
 */
#include "player/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/math.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/road_guide.hpp"
#include "state/object_names.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

constexpr float kKmh = 3.6f;
constexpr float kWheelBase = 2.7f;      ///< scene units, for a car whose wheels cannot be found
constexpr float kNitroClearRoad = 240;  ///< scene units of empty lane ahead before the nitro is fired
constexpr float kHornReach = 24;        ///< scene units: the horn moves cars this close ahead
constexpr float kHornEvery = 2.5f;      ///< seconds between taps (one blast lasts 2 s)
constexpr float kNitroEvery = 1;        ///< seconds between tries
// lane_choice.cpp holds its own constant of this value: change both together, or bends and traffic
// are braked for differently.
constexpr float kBraking = 6;           ///< units per second squared, as the lane choice brakes
// The car's grip lets it turn a little less than its wheels point: steer a little more.
constexpr float kSteerGain = 1.3f;

bool tappable(const GameObject* o) {
    if (!o || !o->activeInHierarchy())
        return false;
    const Button* b = o->getComponent<Button>();
    return b && b->takesTouches();
}

}  // namespace

void Autopilot::describe(TypeBuilder<Autopilot>& t) {
    using A = Autopilot;
    t.field("road", &A::road)
        .field("cruiseSpeed", &A::cruiseSpeed)
        .field("useNitro", &A::useNitro)
        .field("useHorn", &A::useHorn)
        .field("nitroButton", &A::nitroButton)
        .field("hornButton", &A::hornButton)
        .field("nitroGauge", &A::nitroGauge)
        .field("cornering", &A::cornering);
    t.reading("lane", &A::lane)
        .reading("targetSpeed", &A::targetSpeed)
        .reading("gapAhead", &A::gapAhead)
        .reading("boxedIn", &A::boxedIn)
        .reading("nitroTaps", &A::nitroTaps)
        .reading("hornTaps", &A::hornTaps);
}

void Autopilot::start() {
    car_ = getComponent<VehicleController>();
    // A road set beforehand is kept; the search only fills an empty reference.
    if (!road)
        road = scene().findObjectOfType<RoadGuide>();
    findControls();
}

void Autopilot::findControls() {
    Scene& s = scene();
    if (!nitroButton)
        nitroButton = s.findPath(names::NOSButtobPath);
    if (!hornButton)
        hornButton = s.find(names::HornButton);
    if (!nitroGauge)
        if (GameObject* gauge = s.findWithTag(tags::NOS))
            nitroGauge = gauge->getComponent<Image>();
}

void Autopilot::onDisable() {
    // The driving input belongs to the platform, not to this component, so it has to be given up
    // here.
    platform().driving.release();
}

float Autopilot::cornerSpeed(float s, int segment, float speed) const {
    const RoadGuide* guide = road.get();
    // Braking distance to a standstill plus 30 units to spare: at 20 units per second, 400 / 12 +
    // 30 is about 63 units.
    const float reach = speed * speed / (2 * kBraking) + 30;
    return guide->speedForBendsAhead(s, reach, cornering, kBraking, segment);
}

// Pure pursuit: the wheel angle that puts the car on a circle through the point ahead.
float Autopilot::steerTowards(const glm::vec3& target, float speed) const {
    // Not checked for null here: fixedUpdate returns early without a car.
    const VehicleController& car = *car_;
    const Transform& t = transform();
    glm::vec3 to = target - t.position();
    to.y = 0;
    const float distance = glm::length(to);
    glm::vec3 forward = t.forward();
    forward.y = 0;
    // A target almost on top of the car, or a nose pointing straight up or down, gives no usable
    // direction and would divide by nearly zero below.
    if (distance < 0.5f || glm::length(forward) < 1e-3f)
        return 0;
    forward = glm::normalize(forward);
    const glm::vec3 right{forward.z, 0, -forward.x};
    const float sinAlpha = glm::dot(to, right) / distance;
    float wheelBase = kWheelBase;
    if (car.wheels[0] && car.wheels[2])
        wheelBase = std::max(
            1.0f, glm::length(car.wheels[0]->transform().position() - car.wheels[2]->transform().position()));
    // With a wheel base of 2.7, a target 10 units off and a sine of 0.1, this is atan(0.054),
    // about 3.1 degrees.
    const float wheel = glm::degrees(std::atan(2 * wheelBase * sinAlpha / distance));
    // The lock moves towards highSpeedSteerAngle as speed nears maxSpeed, so the same wheel angle
    // takes a larger share of the -1..1 input when fast.
    const float lock =
        lerpClamped(car.maxSteerAngle, car.highSpeedSteerAngle, speed * kKmh / std::max(car.maxSpeed, 1.0f));
    return std::clamp(kSteerGain * wheel / std::max(lock, 1.0f), -1.0f, 1.0f);
}

bool Autopilot::tap(const Ref<GameObject>& button) {
    GameObject* o = button.get();
    if (!tappable(o))
        return false;
    return platform().ui.tap(*o) != nullptr;
}

void Autopilot::useButtons(float speed, float topSpeed, float across, float laneX) {
    const float now = time().sinceSceneLoad();
    if (useHorn && plan_.boxedIn && plan_.gapAhead < kHornReach && now - lastHorn_ >= kHornEvery) {
        // The time is noted before the tap, so a tap that fails also waits out the interval. The
        // nitro below does the same.
        lastHorn_ = now;
        if (tap(hornButton))
            ++hornTaps_;
    }
    const Image* gauge = nitroGauge.get();
    const bool full = !gauge || gauge->fillAmount() >= 1;
    // Nitro waits until the car is within 0.6 units of its lane's centre, so it is not fired in
    // the middle of a lane change.
    const bool settled = std::fabs(across - laneX) < 0.6f;
    if (useNitro && full && settled && plan_.clearAhead >= kNitroClearRoad && speed > topSpeed * 0.6f &&
        now - lastNitro_ >= kNitroEvery) {
        lastNitro_ = now;
        if (tap(nitroButton))
            ++nitroTaps_;
    }
}

void Autopilot::fixedUpdate() {
    VehicleController* car = car_.get();
    RoadGuide* guide = road.get();
    if (!car || !guide || !guide->ready() || guide->laneOffsets.empty())
        return;
    DrivingInput& input = platform().driving;
    // Zeros are held while control is withheld, so the last pedals and steering do not linger. The
    // plan is not updated, and the readings keep their last values.
    if (!car->canControl) {
        input.hold(0, 0, 0);
        return;
    }
    const float now = time().sinceSceneLoad();
    const Transform& t = transform();
    // The last segment keeps the search short; the initial -1 makes locate try the whole line.
    const RoadGuide::Place here = guide->locate(t.position(), segment_);
    segment_ = here.segment;
    watch_.refresh(scene(), gameObject(), now);
    watch_.observe(*guide, here.s, now);
    // Must come after observe and before chooseLane, which widens the strip of every car marked
    // here.
    markMergingCars(watch_.seen());

    const glm::vec3 along = guide->directionAt(here.s, here.segment);
    const Rigidbody* body = car->rigidbody();
    // Speed along the road, negative when travelling against it. Without a body the controller's
    // km/h figure is converted instead.
    const float speed = body ? glm::dot(body->velocity(), along) : car->forwardSpeed() / kKmh;
    const float top = (cruiseSpeed > 0 ? std::min(cruiseSpeed, car->maxSpeed) : car->maxSpeed) / kKmh;
    const std::vector<float>& lanes = guide->laneOffsets;
    // True on the first driven step, and again if the list of lanes has shrunk below the kept
    // index: start from the lane nearest the car.
    if (lane_ < 0 || lane_ >= static_cast<int>(lanes.size())) {
        lane_ = 0;
        for (int i = 1; i < static_cast<int>(lanes.size()); ++i)
            if (std::fabs(lanes[static_cast<std::size_t>(i)] - here.x) <
                std::fabs(lanes[static_cast<std::size_t>(lane_)] - here.x))
                lane_ = i;
    }
    gates_.clear();
    for (const Ref<GameObject>& gate : guide->gates)
        if (const GameObject* g = gate.get(); g && g->activeInHierarchy()) {
            const RoadGuide::Place at = guide->locate(g->transform().position(), here.segment);
            if (at.s > here.s)
                gates_.push_back({at.s, at.x, guide->gateHalfWidth});
        }
    // The lane choice takes the first gate within reach as the next one, so they must be in order
    // along the road.
    std::sort(gates_.begin(), gates_.end(), [](const RoadGate& a, const RoadGate& b) { return a.s < b.s; });

    DriverState me;
    me.s = here.s;
    me.x = here.x;
    me.speed = speed;
    me.topSpeed = top;
    me.lane = lane_;
    plan_ = chooseLane(me, lanes, watch_.seen(), gates_);
    lane_ = plan_.lane;
    const float laneX = lanes[static_cast<std::size_t>(lane_)];

    float wanted = std::min({plan_.safeSpeed, cornerSpeed(here.s, here.segment, speed), top});
    if (!guide->loop && here.s > guide->length() - 15)
        wanted = 0;  // the end of the road
    targetSpeed_ = wanted * kKmh;
    const float error = wanted - speed;
    // An error of 1 gives throttle 0.65, and 2 or more gives full. Between 0 and -0.8 the car
    // coasts, which keeps it from flicking between pedals; an error of -2 brakes at 0.4.
    float throttle = 0, brake = 0;
    if (error > 0)
        throttle = std::clamp(0.3f + error * 0.35f, 0.0f, 1.0f);
    else if (error < -0.8f && speed > 1)
        brake = std::clamp(-error * 0.2f, 0.0f, 1.0f);

    // Aims about half a second ahead: 11 units at 20 units per second. The floor of 8 keeps slow
    // steering from twitching, and the cap of 35 limits how far a bend is cut.
    const float lookAhead = std::clamp(speed * 0.55f, 8.0f, 35.0f);
    const float steer = steerTowards(guide->pointAt(here.s + lookAhead, laneX, here.segment), speed);
    input.hold(throttle, brake, steer);
    useButtons(speed, top, here.x, laneX);
}

}  // namespace tv
