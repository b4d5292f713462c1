/*
 * Moves a menu car along its path with the shared waypoint functions. Each frame casts the sensors
 * first and then takes the drive step, so the step works with what that frame's rays found. The
 * result of the pass is stored only for sensorLines, which turns it into coloured debug lines.
 */
#include "traffic/AIMENU.hpp"

#include "traffic/path_builder.hpp"

namespace tv {

void AIMENU::describe(TypeBuilder<AIMENU>& t) {
    waypoint::describeDriverFields(t, "carSpeedd", &AIMENU::carSpeedd);
    t.op("GetPath", &AIMENU::GetPath)
        .op("CheckSensors", &AIMENU::CheckSensors)
        .op("Move", &AIMENU::Move)
        .op("StartMoving", &AIMENU::StartMoving)
        .op("Off", &AIMENU::Off);
}

void AIMENU::start() {
    GetPath();
}

void AIMENU::update() {
    CheckSensors();
    Move();
}

void AIMENU::GetPath() {
    path = pathFrom(PathGroup.get());
}

void AIMENU::CheckSensors() {
    lastPass_ = waypoint::sensorPass(*this, platform().physics);
}

void AIMENU::Move() {
    waypoint::driveStep(*this, carSpeedd, time().deltaTime);
}

void AIMENU::StartMoving() {
    if (Colliding) {
        invoke(&AIMENU::StartMoving, 3);
        return;
    }
    ApplyBrakes = false;
}

void AIMENU::Off() {
    carSpeedd = 0;
}

int AIMENU::sensorLines(std::array<DebugLine, 4>& out) const {
    const glm::vec4 green(0, 1, 0, 1), red(1, 0, 0, 1);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 d = lastPass_.directions[i];
        const float length = glm::length(d);
        // The direction is scaled to SensorLength: (0, 0, 2) with a length of 5 gives (0, 0, 5). A
        // near-zero direction gives a line of no length instead of a division by zero.
        const glm::vec3 reach = length > 1e-6f ? d / length * SensorLength : glm::vec3(0);
        out[static_cast<std::size_t>(i)] = {lastPass_.origin, lastPass_.origin + reach, green};
    }
    // A negative ray index means nothing was hit; out[3] is then left untouched, so callers must
    // read only as many lines as are returned.
    if (lastPass_.firstHitRay < 0)
        return 3;
    out[3] = {lastPass_.origin, lastPass_.hitPoint, red};
    return 4;
}

}  // namespace tv
