#include "traffic/AICarStraightScript.hpp"

#include <array>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "state/tags.hpp"
#include "traffic/waypoint_drive.hpp"
#include "traffic/wheel_drive.hpp"

namespace tv {

void AICarStraightScript::describe(TypeBuilder<AICarStraightScript>& t) {
    using C = AICarStraightScript;
    t.field("IncreaseSpeed", &C::IncreaseSpeed)
        .field("IncreasedTorque", &C::IncreasedTorque)
        .field("SpeedIncease", &C::SpeedIncease)
        .field("path", &C::path)
        .field("PathGroup", &C::PathGroup)
        .field("maxSteer", &C::maxSteer)
        .field("currentPathobj", &C::currentPathobj)
        .field("distFrompath", &C::distFrompath)
        .field("maxTorque", &C::maxTorque)
        .field("currentSpeed", &C::currentSpeed)
        .field("topSpeed", &C::topSpeed)
        .field("decellerationSpeed", &C::decellerationSpeed)
        .field("decellerationSpeed2", &C::decellerationSpeed2)
        .field("inSector", &C::inSector)
        .field("sensorPlace", &C::sensorPlace)
        .field("sensorLength", &C::sensorLength)
        .field("frontSensorstartpoint", &C::frontSensorstartpoint)
        .field("frontSensorSideDist", &C::frontSensorSideDist)
        .field("reversing", &C::reversing)
        .field("wheelFL", &C::wheelFL)
        .field("wheelFR", &C::wheelFR)
        .field("wheelRL", &C::wheelRL)
        .field("wheelRR", &C::wheelRR)
        .field("centerOfmass", &C::centerOfmass)
        .field("HornSound", &C::HornSound)
        .field("HeadLightFlASH", &C::HeadLightFlASH);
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
    requiredmaxtorque += IncreasedTorque;
    topSpeed += SpeedIncease;
    GetPath();
    if (GameObject* flash = HeadLightFlASH.get())
        flash->setActive(false);
    // The horn plays on the car's own sound source; both are found once, here.
    hornSource_ = getComponent<AudioSource>();
    if (!HornSound.empty())
        hornClip_ = platform().audio.clip(HornSound);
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
    path = waypoint::buildPath(PathGroup.get());
}

void AICarStraightScript::GetSteer() {
    wheeldrive::steerTowardsPath(*this);
}

void AICarStraightScript::Move() {
    wheeldrive::driveStep(*this);
}

void AICarStraightScript::Sensors() {
    static constexpr std::array<const char*, 3> kObstacles{tags::Player, tags::Traffic, tags::StopTraffic};
    const wheeldrive::FrontHits hits = wheeldrive::castFrontSensors(*this, platform().physics);
    if (GameObject* seen = hits.centre) {
        if (seen->compareTag(tags::Player)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
            if (HornPlayBool) {
                if (AudioSource* source = hornSource_.get(); source && hornClip_)
                    source->playOneShot(hornClip_, 1.0f);
                invoke(&AICarStraightScript::HornPlayAgain, 10);
                HornPlayBool = false;
            }
        } else if (seen->compareTag(tags::Traffic)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
            platform().log.info("hitting");
        } else if (seen->compareTag(tags::StopTraffic)) {
            wheeldrive::brakeAll(*this, decellerationSpeed);
        }
    }
    if (wheeldrive::taggedOneOf(hits.right, kObstacles))
        wheeldrive::brakeAll(*this, decellerationSpeed);
    if (wheeldrive::taggedOneOf(hits.left, kObstacles))
        wheeldrive::brakeAll(*this, decellerationSpeed);
}

void AICarStraightScript::SetTorque() {
    wheeldrive::limitTorque(*this, requiredmaxtorque);
}

void AICarStraightScript::HornPlayAgain() {
    HornPlayBool = true;
}

void AICarStraightScript::ResetCarNew() {
    Transform& car = transform();
    car.setPositionAndRotation(car.position() + glm::vec3(0, 3, 0), glm::quat(1, 0, 0, 0));
}

void AICarStraightScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Increase))
        return;
    topSpeed += static_cast<float>(IncreaseSpeed);
    requiredmaxtorque += 1000;
}

void AICarStraightScript::onTriggerExit(Collider& other) {
    const GameObject& zone = other.gameObject();
    if (zone.compareTag(tags::Increase)) {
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
