/*
 * Moves a traffic car with the shared waypoint functions, on two clocks: the drive step runs every
 * frame, the sensor pass on a repeating timer. Between passes the car drives on what the last one
 * left in its fields. Lane zones change the car's own tag, which other components compare.
 */
#include "traffic/TrafficController.hpp"

#include "traffic/path_builder.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "state/tags.hpp"

namespace tv {

void TrafficController::describe(TypeBuilder<TrafficController>& t) {
    waypoint::describeDriverFields(t, "carSpeeddddd", &TrafficController::carSpeeddddd);
    t.op("GetPath", &TrafficController::GetPath)
        .op("CheckSensors", &TrafficController::CheckSensors)
        .op("Move", &TrafficController::Move)
        .op("Remove_rigidbody", &TrafficController::Remove_rigidbody)
        .op("StartMoving", &TrafficController::StartMoving)
        .op("Off", &TrafficController::Off);
}

void TrafficController::start() {
    GetPath();
    invoke(&TrafficController::Remove_rigidbody, 3);
    // The first pass comes after 0.5 s and the next ones every 0.3 s, so an obstacle can go
    // unnoticed for about that long.
    invokeRepeating(&TrafficController::CheckSensors, 0.5f, 0.3f);
}

void TrafficController::update() {
    Move();
}

void TrafficController::GetPath() {
    path = pathFrom(PathGroup.get());
}

void TrafficController::CheckSensors() {
    waypoint::sensorPass(*this, platform().physics);
}

void TrafficController::Move() {
    waypoint::driveStep(*this, carSpeeddddd, time().deltaTime);
}

void TrafficController::Remove_rigidbody() {
    if (Rigidbody* body = getComponent<Rigidbody>())
        body->destroy();
}

void TrafficController::StartMoving() {
    // While Colliding holds, the call books itself again and leaves the brakes as they are; they
    // are released on the first try that finds it false.
    if (Colliding) {
        invoke(&TrafficController::StartMoving, 3);
        return;
    }
    ApplyBrakes = false;
}

void TrafficController::Off() {
    carSpeeddddd = 0;
}

void TrafficController::onTriggerEnter(Collider& other) {
    // Lane zones tell the horn which way to push this car.
    const GameObject& zone = other.gameObject();
    if (zone.compareTag(tags::limit))
        gameObject().setTag(tags::left);
    else if (zone.compareTag(tags::limit1))
        gameObject().setTag(tags::Traffic);
}

}  // namespace tv
