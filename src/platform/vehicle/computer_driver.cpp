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

void ComputerDriver::describe(TypeBuilder<ComputerDriver>& t) {
    t.field("reversePath", &ComputerDriver::reversePath)
        .field("currentWaypoint", &ComputerDriver::currentWaypoint);
    t.field("waypointReach", &ComputerDriver::waypointReach)
        .field("cornerSpeed", &ComputerDriver::cornerSpeed);
}

void ComputerDriver::start() {
    car_ = getComponent<VehicleController>();
    if (VehicleController* car = car_.get())
        car->setComputerInput({});  // from now on the player's input never reaches this car
}

void ComputerDriver::advance(int count) {
    if (count <= 0)
        return;
    currentWaypoint += reversePath ? -1 : 1;
    if (currentWaypoint >= count) {
        currentWaypoint = 0;
        ++laps_;
    } else if (currentWaypoint < 0) {
        currentWaypoint = count - 1;
        ++laps_;
    }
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
    WaypointContainer* route = waypointsContainer.get();
    const int count = route ? route->count() : 0;
    if (count == 0) {
        car->setComputerInput({0, 1, 0, true});
        return;
    }
    currentWaypoint = std::clamp(currentWaypoint, 0, count - 1);
    const Transform& t = transform();
    glm::vec3 local = t.inverseTransformPoint(route->point(currentWaypoint));
    if (glm::length(glm::vec2(local.x, local.z)) < waypointReach) {
        advance(count);
        local = t.inverseTransformPoint(route->point(currentWaypoint));
    }
    const float angle = glm::degrees(std::atan2(local.x, std::max(local.z, 0.1f)));
    const float steer = std::clamp(angle / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);

    // Slow down ahead of the turn into the point after this one.
    const int next = reversePath ? currentWaypoint - 1 : currentWaypoint + 1;
    const glm::vec3 here = route->point(currentWaypoint);
    const glm::vec3 legIn = glm::vec3(here - t.position()) * glm::vec3(1, 0, 1);
    const glm::vec3 legOut = glm::vec3(route->point(next) - here) * glm::vec3(1, 0, 1);
    float bend = 0;
    if (glm::length(legIn) > 1e-3f && glm::length(legOut) > 1e-3f)
        bend = std::acos(std::clamp(glm::dot(glm::normalize(legIn), glm::normalize(legOut)), -1.0f, 1.0f));
    const float sharpness = clamp01(bend / 1.5708f);
    const float distanceToTurn = glm::length(legIn);
    const float turnLimit =
        glm::mix(car->maxSpeed, cornerSpeed, sharpness * clamp01(1.5f - distanceToTurn / 60.0f));
    // And while still turning: a car pointing well off its line must not run wide.
    const float steeringLimit = glm::mix(car->maxSpeed, cornerSpeed, clamp01(std::fabs(angle) / 45.0f));
    targetSpeed_ = std::min({car->maxSpeed, turnLimit, steeringLimit, zoneLimit()});

    const float speed = car->speed();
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
