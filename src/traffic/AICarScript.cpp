/*
 * Drives a circuit traffic car by handing the car to the shared wheeldrive functions and adding
 * its own rules around them. Each late update steers, drives, senses and limits torque in that
 * order, so braking for obstacles comes after the drive step. Trigger entries change the torque
 * that SetTorque passes on. While the car is moved along its route from outside, these steps are
 * skipped and followPathUnseen applies the same end-of-path rule.
 */
#include "traffic/AICarScript.hpp"

#include <array>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "state/tags.hpp"
#include "traffic/path_builder.hpp"

namespace tv {
namespace {

// An "Increase" entry alternates between these drive torques; the boost also raises the top speed.
constexpr float kBoostTorque = 2000;
constexpr float kSlowTorque = 500;
constexpr float kBoostTopSpeed = 10;

}  // namespace

void AICarScript::describe(TypeBuilder<AICarScript>& t) {
    wheeldrive::describeCarFields(t);
    t.field("COM", &AICarScript::COM);
    t.op("GetPath", &AICarScript::GetPath)
        .op("GetSteer", &AICarScript::GetSteer)
        .op("Move", &AICarScript::Move)
        .op("Sensors", &AICarScript::Sensors)
        .op("SetTorque", &AICarScript::SetTorque)
        .op("HornPlayAgain", &AICarScript::HornPlayAgain);
}

void AICarScript::start() {
    // Replaces any torque set in the scene, so the car runs on 1000 until its first "Increase"
    // entry.
    requiredmaxtorque = 1000;
    body_ = getComponent<Rigidbody>();
    // COM's position is in world space while the centre of mass is given in the car's own axes,
    // hence the conversion. Without COM or a body the centre is left alone.
    if (Rigidbody* body = body_.get(); body && COM)
        body->setCenterOfMass(transform().inverseTransformPoint(COM->transform().position()));
    wheeldrive::startDriver(*this);
}

void AICarScript::lateUpdate() {
    if (movedAlongRoute_)
        return;
    GetSteer();
    Move();
    Sensors();
    SetTorque();
}

void AICarScript::GetPath() {
    path = pathFrom(PathGroup.get());
}

void AICarScript::GetSteer() {
    if (wheeldrive::steerTowardsPath(*this))
        backToFirstPoint();
}

void AICarScript::followPathUnseen() {
    if (wheeldrive::followPathUnseen(*this))
        backToFirstPoint();
}

void AICarScript::backToFirstPoint() {
    // With an empty path, or a first point that is gone, the car stays where it is.
    GameObject* first = path.empty() ? nullptr : path.front().get();
    if (!first)
        return;
    const Transform& point = first->transform();
    // A body has its velocity cleared as well, or the car would leave the first point at the speed
    // it reached the last one with.
    if (Rigidbody* body = body_.get()) {
        body->setVelocity(glm::vec3(0));
        body->teleport(point.position(), point.rotation());
    } else {
        transform().setPositionAndRotation(point.position(), point.rotation());
    }
}

void AICarScript::Move() {
    wheeldrive::driveStep(*this);
}

void AICarScript::Sensors() {
    static constexpr std::array<const char*, 2> kObstacles{tags::Player, tags::Traffic};
    const wheeldrive::FrontHits hits = wheeldrive::castFrontSensors(*this, platform().physics, kObstacles);
    if (GameObject* seen = hits.centre) {
        if (seen->compareTag(tags::Player)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
            if (HornPlayBool)
                if (GameObject* flash = HeadLightFlASH.get())
                    flash->setActive(true);  // and it stays on
            // HornPlayBool is read for the headlights before this call, which is given
            // HornPlayAgain as the way to set it true again.
            wheeldrive::honkOnce(*this, &AICarScript::HornPlayAgain);
        } else if (seen->compareTag(tags::Traffic)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
        }
    }
    wheeldrive::brakeForSideHits(*this, hits, kObstacles);
}

void AICarScript::SetTorque() {
    wheeldrive::limitTorque(*this, requiredmaxtorque);
}

void AICarScript::HornPlayAgain() {
    HornPlayBool = true;
}

void AICarScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Increase))
        return;
    // Entries alternate, starting with a boost. From a topSpeed of 30, three entries give torques
    // of 2000, 500 and 2000 and top speeds of 40, 40 and 50, because the slow-down changes the
    // torque only.
    if (nextIncreaseBoosts_) {
        requiredmaxtorque = kBoostTorque;
        topSpeed += kBoostTopSpeed;
    } else {
        requiredmaxtorque = kSlowTorque;
    }
    nextIncreaseBoosts_ = !nextIncreaseBoosts_;
}

}  // namespace tv
