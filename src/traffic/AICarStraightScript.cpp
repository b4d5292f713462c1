/*
 * Runs a rival car by passing it to the shared wheeldrive functions each frame, with
 * requiredmaxtorque and topSpeed as the values that start and the trigger zones adjust. Entering
 * an "Increase" zone adds to both and leaving it takes the same amounts off. Leaving "Destination"
 * sets stoppedForGood_, which ends the frame steps for the rest of the car's life. The centre of
 * mass is set in awake, before start prepares the driver.
 */
#include "traffic/AICarStraightScript.hpp"

#include "traffic/path_builder.hpp"

#include <array>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "state/tags.hpp"

namespace tv {

void AICarStraightScript::describe(TypeBuilder<AICarStraightScript>& t) {
    using C = AICarStraightScript;
    t.field("IncreaseSpeed", &C::IncreaseSpeed)
        .field("IncreasedTorque", &C::IncreasedTorque)
        .field("SpeedIncease", &C::SpeedIncease);
    wheeldrive::describeCarFields(t);
    t.field("centerOfmass", &C::centerOfmass);
    t.op("GetPath", &C::GetPath)
        .op("GetSteer", &C::GetSteer)
        .op("Move", &C::Move)
        .op("Sensors", &C::Sensors)
        .op("SetTorque", &C::SetTorque)
        .op("HornPlayAgain", &C::HornPlayAgain)
        .op("ResetCarNew", &C::ResetCarNew);
}

void AICarStraightScript::awake() {
    if (Rigidbody* body = getComponent<Rigidbody>())
        body->setCenterOfMass(centerOfmass);
}

void AICarStraightScript::start() {
    // Both amounts go on top of the values already in the fields: a torque of 1000 with an
    // IncreasedTorque of 200 becomes 1200. Running this twice would add them twice.
    requiredmaxtorque += IncreasedTorque;
    topSpeed += SpeedIncease;
    wheeldrive::startDriver(*this);
    if (GameObject* flash = HeadLightFlASH.get())
        flash->setActive(false);
}

void AICarStraightScript::update() {
    if (stoppedForGood_)
        return;
    // The order matters: the drive step releases the brakes below the top speed, the sensors
    // brake again for what is in view, and the torque limit has the last word above it.
    GetSteer();
    Move();
    Sensors();
    SetTorque();
}

void AICarStraightScript::GetPath() {
    path = pathFrom(PathGroup.get());
}

// The result of steerTowardsPath is ignored here, so reaching the end of the path does not move
// the car; AICarScript uses that result to jump back to its first point.
void AICarStraightScript::GetSteer() {
    wheeldrive::steerTowardsPath(*this);
}

void AICarStraightScript::Move() {
    wheeldrive::driveStep(*this);
}

void AICarStraightScript::Sensors() {
    static constexpr std::array<const char*, 3> kObstacles{tags::Player, tags::Traffic, tags::StopTraffic};
    const wheeldrive::FrontHits hits = wheeldrive::castFrontSensors(*this, platform().physics, kObstacles);
    // Only the centre ray's hit is sorted by tag here, and only the player gets the horn. The side
    // rays' hits go to brakeForSideHits below with the same list of obstacle tags, whatever the
    // centre ray saw.
    if (GameObject* seen = hits.centre) {
        if (seen->compareTag(tags::Player)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
            wheeldrive::honkOnce(*this, &AICarStraightScript::HornPlayAgain);
        } else if (seen->compareTag(tags::Traffic)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
            platform().log.info("hitting");
        } else if (seen->compareTag(tags::StopTraffic)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
        }
    }
    wheeldrive::brakeForSideHits(*this, hits, kObstacles);
}

void AICarStraightScript::SetTorque() {
    wheeldrive::limitTorque(*this, requiredmaxtorque);
}

void AICarStraightScript::HornPlayAgain() {
    HornPlayBool = true;
}

void AICarStraightScript::ResetCarNew() {
    Transform& car = transform();
    // The quaternion is written w first, so (1, 0, 0, 0) is no rotation at all: the car loses its
    // heading as well as its tilt. The lift is along the world's y axis.
    car.setPositionAndRotation(car.position() + glm::vec3(0, 3, 0), glm::quat(1, 0, 0, 0));
}

void AICarStraightScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Increase))
        return;
    // Steps add up when zones overlap: with IncreaseSpeed 20, a car at topSpeed 50 has 70 inside
    // one zone and 90 inside two, with 1000 more torque for each.
    topSpeed += static_cast<float>(IncreaseSpeed);
    requiredmaxtorque += 1000;
}

void AICarStraightScript::onTriggerExit(Collider& other) {
    const GameObject& zone = other.gameObject();
    if (zone.compareTag(tags::Increase)) {
        // Must mirror onTriggerEnter exactly, or each zone passed would leave a lasting change in
        // speed or torque. IncreaseSpeed therefore has to keep its value while the car is inside a
        // zone.
        topSpeed -= static_cast<float>(IncreaseSpeed);
        requiredmaxtorque -= 1000;
    } else if (zone.compareTag(tags::Destination) && !stoppedForGood_) {
        // Past the finish the car stays where it is for the rest of the level: brakes on, the
        // body frozen, and the frame steps no longer release either.
        stoppedForGood_ = true;
        wheeldrive::brakeAll(*this, decellerationSpeed);
        if (Rigidbody* body = getComponent<Rigidbody>())
            body->setConstraints(kFreezeAll);
    }
}

}  // namespace tv
