/*
 * Sends one car of a jammed pair back along its path. Start-up collects the drivers and schedules
 * a repeating look, which first brings every standing time up to date and then searches for close
 * pairs among those that have stood long enough. Drivers and their times share an index, so the
 * two lists must stay the same length.
 */
#include "traffic/traffic_jam_relief.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/rigidbody.hpp"
#include "traffic/TrafficController.hpp"

namespace tv {
namespace {

constexpr float kLookEvery = 1;  ///< seconds

bool standing(const TrafficController& car) {
    return car.enabled() && car.gameObject().activeInHierarchy() && car.ApplyBrakes &&
           car.currentSpeed < 0.05f;
}

}  // namespace

void TrafficJamRelief::describe(TypeBuilder<TrafficJamRelief>& t) {
    t.field("patience", &TrafficJamRelief::patience).field("overlap", &TrafficJamRelief::overlap);
    t.op("LookOver", &TrafficJamRelief::LookOver);
}

void TrafficJamRelief::start() {
    std::vector<TrafficController*> found;
    gameObject().getComponentsInChildren(found, true);
    for (TrafficController* car : found)
        drivers_.emplace_back(car);
    standing_.assign(drivers_.size(), 0);
    invokeRepeating(&TrafficJamRelief::LookOver, kLookEvery, kLookEvery);
}

void TrafficJamRelief::LookOver() {
    for (std::size_t i = 0; i < drivers_.size(); ++i) {
        const TrafficController* car = drivers_[i].get();
        // One look without standing starts the count again: at a patience of 4, a car qualifies on
        // its fourth standing look in a row.
        standing_[i] = car && standing(*car) ? standing_[i] + kLookEvery : 0;
    }
    for (std::size_t i = 0; i < drivers_.size(); ++i) {
        TrafficController* a = drivers_[i].get();
        if (!a || standing_[i] < patience)
            continue;
        for (std::size_t j = 0; j < drivers_.size(); ++j) {
            TrafficController* b = drivers_[j].get();
            if (j == i || !b || standing_[j] < patience)
                continue;
            const glm::vec3 apart = b->transform().position() - a->transform().position();
            if (glm::length(apart) > overlap)
                continue;
            // The one behind, along the first one's way, gives way.
            const bool aBehind = glm::dot(apart, a->transform().forward()) > 0;
            // Of two cars facing each other, each has the other in front, so `a`, the one the
            // outer loop reached, goes back.
            sendBack(aBehind ? *a : *b);
            // The car left behind must stand its full patience again before it can be paired with
            // a third.
            standing_[i] = standing_[j] = 0;
            break;
        }
    }
}

void TrafficJamRelief::sendBack(TrafficController& car) {
    // A negative index turns into a huge one here, so the check below rejects it along with an
    // empty path.
    const std::size_t restart = static_cast<std::size_t>(car.RestartingPoint);
    if (restart >= car.path.size() || !car.path[restart])
        return;
    const glm::vec3 to = car.path[restart]->transform().position();
    if (Rigidbody* body = car.getComponent<Rigidbody>())
        body->teleport(to, car.transform().rotation());
    car.transform().setPosition(to);
    // The car already stands on the restarting point, so it heads for the next: restart 1 gives 2,
    // while restart 4 of five points stays 4.
    car.currentPathObject = static_cast<int>(std::min(restart + 1, car.path.size() - 1));
    car.currentSpeed = 0;
    car.ApplyBrakes = false;
}

}  // namespace tv
