/*
 * Watches a car's speed on every physics step and adds up the time it stays below the limit. Once
 * that time reaches the threshold, recover() picks a spot from the driver's route or, failing
 * that, from the road guide, and sets the car down there at rest. The references are looked up
 * once in start(), and without a vehicle controller nothing is ever timed.
 */
#include "circuit/RaceCarRecovery.hpp"

#include "platform/core/math.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"
#include "player/road_guide.hpp"

namespace tv {
namespace {

// Added only to the road guide's point; the midpoint of a route is used at its own height.
constexpr float kLift = 0.6f;  // a car's origin above the road, as it stands on the grid

}  // namespace

void RaceCarRecovery::describe(TypeBuilder<RaceCarRecovery>& t) {
    t.field("stuckSeconds", &RaceCarRecovery::stuckSeconds).field("slowerThan", &RaceCarRecovery::slowerThan);
    t.reading("recoveries", &RaceCarRecovery::recoveries);
}

void RaceCarRecovery::start() {
    car_ = getComponent<VehicleController>();
    driver_ = getComponent<ComputerDriver>();
    road_ = scene().findObjectOfType<RoadGuide>();
}

void RaceCarRecovery::fixedUpdate() {
    const VehicleController* car = car_.get();
    // One step at or above the limit, or without control, restarts the count, so only unbroken
    // slowness adds up.
    if (!car || !car->canControl || car->speed() >= slowerThan) {
        stuckFor_ = 0;
        return;
    }
    stuckFor_ += time().fixedDeltaTime;
    if (stuckFor_ >= stuckSeconds) {
        // Cleared before recover(), so a car that is still stuck, or had nowhere to go, waits the
        // full time again.
        stuckFor_ = 0;
        recover();
    }
}

void RaceCarRecovery::recover() {
    glm::vec3 at(0), ahead(0);
    const ComputerDriver* driver = driver_.get();
    const WaypointContainer* route = driver ? driver->waypointsContainer.get() : nullptr;
    if (route && route->count() >= 2) {
        // On the route between the point passed last and the one driven at.
        const int next = driver->currentWaypoint;
        // Driving in reverse runs down the indices, so the point passed last is the higher one:
        // for next = 5 it is 4 normally and 6 in reverse.
        const glm::vec3 to = route->point(next),
                        from = route->point(driver->reversePath ? next + 1 : next - 1);
        at = glm::mix(from, to, 0.5f);
        ahead = to - from;
    } else if (const RoadGuide* road = road_.get(); road && road->ready()) {
        const RoadGuide::Place place = road->locate(transform().position());
        at = road->pointAt(place.s, 0) + glm::vec3(0, kLift, 0);
        ahead = road->directionAt(place.s);
    } else {
        return;  // nowhere known to put it
    }
    // Only the heading is kept, so an overturned car comes back upright and level.
    const glm::quat facing = eulerToQuat({0, headingOf(ahead), 0});
    if (Rigidbody* body = getComponent<Rigidbody>()) {
        body->teleport(at, facing);
        body->setVelocity(glm::vec3(0));
        body->setAngularVelocity(glm::vec3(0));
    } else {
        transform().setPositionAndRotation(at, facing);
    }
    ++recoveries_;
    log().info(gameObject().name() + " was stuck and is back on the track");
}

}  // namespace tv
