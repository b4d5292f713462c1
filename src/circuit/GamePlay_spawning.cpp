// Spawning: the player's car at the back of the grid, the opponents ahead of it on their routes,
// the traffic spread along both traffic routes of a road track; and the switch that holds the
// racing cars during the countdown.
#include <algorithm>

#include "circuit/GamePlay.hpp"
#include "circuit/circuit_garage.hpp"
#include "circuit/race_track.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"
#include "state/object_names.hpp"
#include "state/pref_keys.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/traffic_detail.hpp"

namespace tv {
namespace {

constexpr float kRivalSpread =
    0.03f;  ///< share of pace and cornering each opponent gives up on the one before

struct Placement {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
};

Placement placementOf(const GameObject* point) {
    if (!point)
        return {};
    return {point->transform().position(), point->transform().rotation()};
}

}  // namespace

int GamePlay::playerCarIndex() const {
    // The traffic racer's garage stores its own choices under the same key: a number this list
    // does not hold, or a car the circuit race has not unlocked yet, races the first car.
    const PrefStore& store = platform().store;
    const int chosen = store.getInt(keys::SelectedVehicle);
    const bool inList = chosen >= 0 && chosen < static_cast<int>(PlayerVehicle.size()) &&
                        PlayerVehicle[static_cast<std::size_t>(chosen)];
    const char* flag = inList ? carUnlockKey(chosen) : nullptr;
    if (inList && (!flag || store.getInt(flag) == 1))
        return chosen;
    log().info("car " + std::to_string(chosen) +
               " is not in the circuit garage or still locked; racing car 0");
    return 0;
}

void GamePlay::SpawnPlayerCar() {
    if (PlayerVehicle.empty())
        return;
    const GameObject* last = SelectedSpawnPoints.empty() ? nullptr : SelectedSpawnPoints.back().get();
    const Placement at = placementOf(last);
    CurrentPlayerVehicle = scene().instantiate(PlayerVehicle[static_cast<std::size_t>(playerCarIndex())],
                                               at.position, at.rotation);
}

int GamePlay::opponentCount() const {
    // Each opponent needs a car of its own and a grid point ahead of the player's.
    int room = static_cast<int>(AIVehicles.size());
    if (!SelectedSpawnPoints.empty())
        room = std::min(room, static_cast<int>(SelectedSpawnPoints.size()) - 1);
    return std::clamp(TotalAIVehcles, 0, std::max(room, 0));
}

void GamePlay::SpawnAIVehicles() {
    const int count = opponentCount();
    if (count != TotalAIVehcles) {
        log().warning("the race has room for " + std::to_string(count) + " opponents, not " +
                      std::to_string(TotalAIVehcles));
        TotalAIVehcles = count;
    }
    AIVehicleScripts.assign(static_cast<std::size_t>(count), Ref<VehicleController>());
    std::size_t route = 0;
    for (int i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const Placement at =
            placementOf(slot < SelectedSpawnPoints.size() ? SelectedSpawnPoints[slot].get() : nullptr);
        GameObject* car = scene().instantiate(AIVehicles[slot], at.position, at.rotation);
        if (!car)
            continue;
        if (auto* controller = car->getComponent<VehicleController>()) {
            AIVehicleScripts[slot] = controller;
            controller->maxSpeed = topspeed;
            controller->engineTorque = maxtorque;
        }
        auto* driver = car->getComponent<ComputerDriver>();
        WaypointContainer* path =
            SelectedWaypointContainer.empty() ? nullptr : SelectedWaypointContainer[route].get();
        if (driver)
            driver->waypointsContainer = path;
        car->setName(names::OpponentPrefix + std::to_string(i));
        if (driver) {
            // A field of equals would drive nose to tail across the road: each car a shade
            // slower than the one ahead of it on the grid spreads them out.
            const float spread = 1 - kRivalSpread * static_cast<float>(i);
            driver->cornerGrip = rivalDriving.cornering * spread;
            driver->pace = rivalDriving.pace * spread;
            driver->reversePath = UseReverseTrack;
            driver->currentWaypoint = UseReverseTrack && path ? path->count() - 1 : 0;
        }
        if (!SelectedWaypointContainer.empty())
            route = route + 1 < SelectedWaypointContainer.size() ? route + 1 : 0;
    }
}

void GamePlay::SpawnTrafficVehicles() {
    if (SelectedTrackNo > kRoadTracks)
        return;
    // Traffic no racer is near is moved along its route rather than driven on its wheels, and
    // handed back to them well before any racer comes by: well out of the player's sight, and in
    // time for an opponent's sensors.
    auto& detail = gameObject().addComponent<TrafficDetail>();
    if (GameObject* player = CurrentPlayerVehicle.get()) {
        detail.racers.emplace_back(player);
        detail.player = player;
    }
    for (const Ref<VehicleController>& opponent : AIVehicleScripts)
        if (VehicleController* controller = opponent.get())
            detail.racers.emplace_back(&controller->gameObject());
    spawnTrafficOn(SelectedTrafficWaypointContainer1.get(), detail);
    spawnTrafficOn(SelectedTrafficWaypointContainer2.get(), detail);
}

void GamePlay::spawnTrafficOn(WaypointContainer* route, TrafficDetail& detail) {
    if (!route || TrafficVehicles.empty())
        return;
    const std::vector<GameObject*> points = route->waypoints();
    // A spacing below one would never move along the route.
    const int spacing = std::max(TrafficDifficulty, 1);
    for (std::size_t index = 0; index < points.size(); index += static_cast<std::size_t>(spacing)) {
        const int pick = platform().random.range(0, static_cast<int>(TrafficVehicles.size()));
        const Placement at = placementOf(points[index]);
        GameObject* car =
            scene().instantiate(TrafficVehicles[static_cast<std::size_t>(pick)], at.position, at.rotation);
        if (!car)
            continue;
        if (auto* driver = car->getComponent<AICarScript>()) {
            driver->PathGroup = &route->gameObject();
            driver->currentPathobj = static_cast<int>(index);
            driver->topSpeed = Traffictopspeed;
        }
        car->setName(names::TrafficCarPrefix + std::to_string(pick));
        detail.cars.emplace_back(car);
    }
}

void GamePlay::AICarControllable(bool canControl) {
    for (const Ref<VehicleController>& opponent : AIVehicleScripts)
        if (VehicleController* controller = opponent.get())
            controller->canControl = canControl;
}

void GamePlay::PlayerVehcleControlable(bool carControl) {
    GameObject* car = CurrentPlayerVehicle.get();
    if (auto* controller = car ? car->getComponent<VehicleController>() : nullptr)
        controller->canControl = carControl;
}

}  // namespace tv
