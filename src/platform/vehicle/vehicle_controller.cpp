#include "platform/vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace tv {
namespace {

constexpr float kKmh = 3.6f;
// Below this the car counts as standing (km/h): brake then means reverse, and a car that
// cannot be controlled is held by its handbrake.
constexpr float kStandstill = 3.0f;
// The engine's pull fades out over the last part of the top speed, so the car settles at it
// instead of overshooting.
constexpr float kLimiterBand = 0.01f;
// Share of the top gear's pull that air drag takes at top speed; it also bleeds off speed that
// came from elsewhere (a push, a slope).
constexpr float kDragShareAtTopSpeed = 0.3f;
// Share of the gear's pull that the engine holds the car back with when the throttle is closed.
constexpr float kEngineBraking = 0.1f;
// A reset lifts the car this far above where it stands, and it drops onto its wheels.
constexpr float kResetLift = 3.0f;
// Higher than this above where it would stand, a car is in the air (scene units).
constexpr float kAirborne = 1.5f;

}  // namespace

void applyControls(int controls, bool& useSteeringWheel, bool& useAccelerometer) {
    switch (controls) {
        case 0:
            useSteeringWheel = false;
            useAccelerometer = false;
            break;
        case 1:
            useSteeringWheel = true;
            useAccelerometer = false;
            break;
        case 2:
            useSteeringWheel = false;
            useAccelerometer = true;
            break;
        default:
            break;  // an unknown scheme leaves the car as it is
    }
}

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
    t.field("canControl", &VehicleController::canControl)
        .field("useSteeringWheel", &VehicleController::useSteeringWheel)
        .field("useAccelerometer", &VehicleController::useAccelerometer)
        .field("engineTorque", &VehicleController::engineTorque)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("minEngineRPM", &VehicleController::minEngineRPM)
        .field("maxEngineRPM", &VehicleController::maxEngineRPM)
        .field("brakeTorque", &VehicleController::brakeTorque)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("resetFacing", &VehicleController::resetFacing);
    t.reading("speed", &VehicleController::speed)
        .reading("engineRPM", &VehicleController::engineRPM)
        .reading("currentGear", &VehicleController::currentGear);
    t.op("ResetCar", &VehicleController::resetCar).op("IncreaseSpeed", &VehicleController::increaseSpeed);
    t.op("ApplyControlScheme", &VehicleController::applyControlScheme);
}

VehicleController::VehicleController() = default;

Rigidbody* VehicleController::rigidbody() const {
    return body_.get();
}

void VehicleController::applyControlScheme(int controls) {
    applyControls(controls, useSteeringWheel, useAccelerometer);
}

void VehicleController::start() {
    body_ = getComponent<Rigidbody>();
    lastGround_ = transform().position();
    driving_ = engine().findSubsystem<DrivingInput>();
    findWheels();
}

void VehicleController::findWheels() {
    std::vector<WheelCollider*> found;
    gameObject().getComponentsInChildren(found, true);
    // Sort the unset slots by where the wheels sit: front before rear, left before right.
    const Transform& t = transform();
    for (WheelCollider* w : found) {
        const glm::vec3 local = t.inverseTransformPoint(w->transform().position());
        const std::size_t slot = (local.z >= 0 ? 0 : 2) + (local.x >= 0 ? 1 : 0);
        if (!wheels[slot])
            wheels[slot] = w;
    }
}

DrivingCommand VehicleController::gatherInput() const {
    if (computerDriven_)
        return computer_;
    return driving_ ? driving_->read(useSteeringWheel, useAccelerometer) : DrivingCommand{};
}

void VehicleController::setComputerInput(const DrivingCommand& command) {
    computerDriven_ = true;
    computer_ = command;
}

void VehicleController::increaseSpeed() {}

float VehicleController::gearTopSpeed(int gear) const {
    const int n = std::clamp(gears, 1, 10);
    return std::max(maxSpeed, 1.0f) * 1.05f * static_cast<float>(std::clamp(gear, 1, n)) /
           static_cast<float>(n);
}

void VehicleController::measureGears() {
    const int n = std::clamp(gears, 1, 10);
    if (gearsMaxSpeed_ == maxSpeed && gearsCount_ == n)
        return;
    for (int gear = 1; gear <= n; ++gear)
        gearTops_[static_cast<std::size_t>(gear)] = gearTopSpeed(gear);
    gearsMaxSpeed_ = maxSpeed;
    gearsCount_ = n;
}

void VehicleController::updateGear() {
    measureGears();
    const int n = gearsCount_;
    // A gear's top speed as gearTopSpeed gives it, out of range clamped as it does.
    const auto topOf = [this, n](int gear) {
        return gearTops_[static_cast<std::size_t>(std::clamp(gear, 1, n))];
    };
    const bool standing = std::fabs(forwardSpeed_) <= kStandstill;
    const bool backingUp = applied_.brake > 0.05f && applied_.throttle < 0.05f;
    if (forwardSpeed_ < -kStandstill || (standing && backingUp)) {
        // Rolling backwards, or about to under the held brake: reverse, pedals or not.
        gear_ = -1;
    } else if (standing && gear_ < 0 && applied_.throttle < 0.05f) {
        // Stopped in reverse with the pedals let go: it stays selected.
    } else {
        if (gear_ < 1)
            gear_ = 1;
        if (gear_ < n && speed_ > topOf(gear_) * 0.95f)
            ++gear_;
        else if (gear_ > 1 && speed_ < topOf(gear_ - 1) * 0.7f)
            --gear_;
        gear_ = std::min(gear_, n);
    }
    const float top = gear_ < 0 ? std::max(reverseSpeed, 1.0f) : topOf(gear_);
    const float low = gear_ > 1 ? topOf(gear_ - 1) * 0.6f : 0.0f;
    engineRPM_ =
        minEngineRPM + (maxEngineRPM - minEngineRPM) * clamp01((speed_ - low) / std::max(top - low, 1.0f));
}

void VehicleController::drive(const DrivingCommand& c, Rigidbody& rb, const glm::vec3& v,
                              const WheelSet& set) {
    const int n = std::clamp(gears, 1, 10);
    // Reverse is geared about as low as first.
    const float gearPull =
        gear_ > 0 ? 1.0f - 0.55f * static_cast<float>(gear_ - 1) / static_cast<float>(std::max(n - 1, 1))
                  : 1.0f;
    const float top = std::max(maxSpeed, 1.0f);
    float motor = 0;
    float brake = 0;
    if (c.brake > 0.05f && c.throttle < 0.05f && forwardSpeed_ < kStandstill) {
        // Holding the brake at a standstill backs the car up.
        const float limiter =
            clamp01((std::max(reverseSpeed, 1.0f) + forwardSpeed_) / (std::max(reverseSpeed, 1.0f) * 0.1f));
        motor = -engineTorque * 0.6f * c.brake * limiter;
    } else if (c.throttle > 0.05f && forwardSpeed_ < -kStandstill) {
        brake = brakeTorque * c.throttle;  // going backwards: the gas pedal first stops the car
    } else {
        const float limiter = clamp01((top - speed_) / (top * kLimiterBand));
        motor = engineTorque * gearPull * c.throttle * limiter;
        brake = brakeTorque * c.brake;
    }
    // A closed throttle in gear holds the car back, forwards or in reverse alike.
    const float engineBrake = c.throttle < 0.05f && std::fabs(forwardSpeed_) > kStandstill
                                  ? engineTorque * gearPull * kEngineBraking
                                  : 0.0f;
    if (!canControl && speed_ < kStandstill * 2)
        brake = std::max(brake, handbrakeTorque);

    const int driven = driveWheels == DriveWheels::All ? 4 : 2;
    for (std::size_t i = 0; i < set.size(); ++i) {
        WheelCollider* w = set[i];
        if (!w)
            continue;
        const bool front = i < 2;
        const bool powered =
            driveWheels == DriveWheels::All || (front == (driveWheels == DriveWheels::Front));
        w->motorTorque = powered ? motor / static_cast<float>(driven) : 0.0f;
        w->brakeTorque = brake + (powered && motor == 0 ? engineBrake / static_cast<float>(driven) : 0.0f);
        if (c.handbrake && !front) {
            w->brakeTorque = std::max(brake, handbrakeTorque);
            w->motorTorque = 0;
        }
    }

    // Air drag, sized so that the top gear still reaches top speed.
    const WheelCollider* driveWheel = set[driveWheels == DriveWheels::Front ? 0 : 2];
    const float radius = driveWheel ? std::max(driveWheel->radius, 0.05f) : 0.35f;
    const float topPull = engineTorque * 0.45f / radius;
    const float vTop = top / kKmh;
    const float coefficient = kDragShareAtTopSpeed * std::max(topPull, 0.0f) / (vTop * vTop);
    rb.addForce(-v * glm::length(v) * coefficient);
}

void VehicleController::steer(float input, const WheelSet& set) {
    const float dt = time().fixedDeltaTime;
    const float step = std::max(steerSpeed, 0.0f) * dt;
    steerInput_ =
        steerInput_ < input ? std::min(input, steerInput_ + step) : std::max(input, steerInput_ - step);
    const float lock = lerpClamped(maxSteerAngle, highSpeedSteerAngle, speed_ / std::max(maxSpeed, 1.0f));
    for (std::size_t i = 0; i < 2; ++i)
        if (WheelCollider* w = set[i])
            w->steerAngle = steerInput_ * lock;
}

void VehicleController::watchForRollover(float upright) {
    const bool capsized = upright < 0.3f && speed_ < 10;
    resetTimer_ = capsized ? resetTimer_ + time().fixedDeltaTime : 0.0f;
    const bool fallenOff = transform().position().y < lastGround_.y - std::max(fallResetDepth, 1.0f);
    if (resetTimer_ > autoResetDelay || fallenOff) {
        resetCar();
        if (Rigidbody* rb = body_.get())
            rb->setVelocity(glm::vec3(0));
    }
}

void VehicleController::rememberGround(const Rigidbody& rb, const WheelSet& set, float upright) {
    // A car asleep stands where it was last remembered.
    if (rb.isSleeping() || upright < 0.8f)
        return;
    float ground = 0;
    for (const WheelCollider* w : set) {
        WheelHit hit;
        if (!w || !w->getGroundHit(hit))
            return;
        ground += hit.point.y * 0.25f;
    }
    lastGround_ = transform().position();
    rideHeight_ = lastGround_.y - ground;
}

bool VehicleController::groundBelow(const glm::vec3& from, float& groundHeight) const {
    PhysicsWorld* physics = engine().findSubsystem<PhysicsWorld>();
    if (!physics)
        return false;
    PhysicsWorld& world = *physics;
    const int layer = gameObject().layer();
    unsigned mask = 0;
    for (int other = 0; other < layers::Count; ++other)
        if (world.layersCollide(layer, other))
            mask |= layerMask(other);
    // Straight down from the car, past its own body and any other car it may lie on.
    glm::vec3 origin = from;
    for (int tries = 0; tries < 4; ++tries) {
        RaycastHit hit;
        if (!world.raycast(origin, {0, -1, 0}, hit, 1000.0f, mask & layers::kDefaultRayMask))
            return false;
        const Rigidbody* body = hit.rigidbody;
        if (!body || body->isKinematic()) {
            groundHeight = hit.point.y;
            return true;
        }
        origin = hit.point - glm::vec3(0, 0.01f, 0);
    }
    return false;
}

glm::vec3 VehicleController::resetPosition() const {
    const glm::vec3 here = transform().position();
    float ground = 0;
    if (!groundBelow(here, ground))
        return lastGround_ + glm::vec3(0, kResetLift, 0);
    const float standing = ground + rideHeight_;
    return {here.x, (here.y > standing + kAirborne ? standing : here.y) + kResetLift, here.z};
}

void VehicleController::fixedUpdate() {
    Rigidbody* rb = body_.get();
    if (!rb)
        return;
    const glm::vec3 v = rb->velocity();
    speed_ = glm::length(v) * kKmh;
    // Nothing in the step moves the car before the physics does: its turn is read once.
    const glm::quat turned = transform().rotation();
    forwardSpeed_ = glm::dot(v, turned * glm::vec3(0, 0, 1)) * kKmh;
    const float upright = (turned * glm::vec3(0, 1, 0)).y;
    applied_ = canControl ? gatherInput() : DrivingCommand{};
    updateGear();
    // The wheels are looked up once for the step: nothing comes or goes in it.
    WheelSet set;
    for (std::size_t i = 0; i < set.size(); ++i)
        set[i] = wheels[i].get();
    drive(applied_, *rb, v, set);
    steer(applied_.steer, set);
    rememberGround(*rb, set, upright);
    watchForRollover(upright);
}

void VehicleController::resetCar() {
    if (GameObject* marker = resetFacing.get())
        resetCar(marker->transform().rotation());
    else
        resetCar(eulerToQuat({0, transform().heading(), 0}));
}

void VehicleController::resetCar(const glm::quat& rotation) {
    Transform& t = transform();
    const glm::vec3 position = resetPosition();
    if (Rigidbody* rb = body_.get()) {
        rb->teleport(position, rotation);
        rb->setAngularVelocity(glm::vec3(0));
    } else {
        t.setPositionAndRotation(position, rotation);
    }
    resetTimer_ = 0;
    steerInput_ = 0;
}

VehicleController* firstPlayerDrivenCar(Scene& scene) {
    for (const auto& object : scene.objects())
        if (object && object->activeInHierarchy() && !object->destroyPending())
            if (auto* car = object->getComponent<VehicleController>(); car && !car->computerDriven())
                return car;
    return nullptr;
}

CarSnapshot VehicleController::snapshot() const {
    return {transform().position(), transform().heading(), speed_, gear_};
}

}  // namespace tv
