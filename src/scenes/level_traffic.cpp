#include "scenes/level_traffic.hpp"

#include <array>
#include <span>
#include <string>

#include "content/car_models.hpp"
#include "content/game_layers.hpp"
#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "level/AiCarsController.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/traffic_cars.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficController.hpp"

namespace tv {
namespace {

constexpr float kPathSpacing = 40;
constexpr float kFirstCarAt = 45;   ///< no traffic closer to the start line than this
constexpr float kMergeBefore = 70;  ///< traffic leaves a closed lane this far before the works
constexpr float kMergeAfter = 30;   ///< and comes back this far after them

// Small deterministic numbers, so a level is the same every time it loads.
class LevelRandom {
  public:
    explicit LevelRandom(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    uint32_t state_;
};

constexpr std::array<TrafficBody, 5> kBodies = {TrafficBody::Hatch, TrafficBody::Sedan, TrafficBody::Sports,
                                                TrafficBody::Van, TrafficBody::Truck};

// Across-road position of `lane`'s traffic at `s`: a closed lane's traffic has merged toward the
// middle of the road round the works.
float laneTrafficX(const RoadLayout& road, int lane, float s, const std::vector<RoadWorks>& works) {
    for (const RoadWorks& w : works) {
        if (w.lane != lane || s < w.at - kMergeBefore || s > w.at + RoadWorks::kLength + kMergeAfter)
            continue;
        return road.laneCentre(lane < road.lanes / 2 ? lane + 1 : lane - 1);
    }
    return road.laneCentre(lane);
}

// The points of a lane, in driving order.
GameObject& lanePath(Scene& scene, GameObject& parent, const RoadLayout& road, int lane,
                     const std::vector<RoadWorks>& works) {
    GameObject& group = scene.createObject("Lane" + std::to_string(lane) + "Path", &parent);
    const bool oncoming = road.oncoming(lane);
    const float first = road.from + 30, last = road.to - 30;
    int index = 0;
    for (float d = 0; first + d <= last; d += kPathSpacing) {
        const float s = oncoming ? last - d : first + d;
        GameObject& point = scene.createObject("P" + std::to_string(index++), &group);
        point.transform().setPosition(
            road.frame.at(s, laneTrafficX(road, lane, s, works), kTrafficRideHeight));
    }
    return group;
}

// The index of the first point of `path` the car at `s` still has ahead of it.
int nextPointIndex(const RoadLayout& road, const GameObject& path, float s, bool oncoming) {
    const std::vector<GameObject*>& points = path.children();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float along =
            glm::dot(points[i]->transform().position() - road.frame.origin, road.frame.forward);
        if (oncoming ? along < s : along > s)
            return static_cast<int>(i);
    }
    return 0;
}

// A traffic car of the level under `parent`, named for reports and tests.
GameObject& trafficCar(Scene& scene, GameObject& parent, const std::string& name, TrafficBody body,
                       const glm::vec4& paint) {
    GameObject* car =
        scene.instantiate(trafficCarPrefab(body, paint), glm::vec3(0), glm::quat(1, 0, 0, 0), &parent);
    car->setName(name);
    car->getComponent<TrafficController>()->SensorLength = 7;
    return *car;
}

void placeCar(GameObject& car, const RoadLayout& road, int lane, float s,
              const std::vector<RoadWorks>& works) {
    const bool oncoming = road.oncoming(lane);
    car.transform().setPositionAndRotation(
        road.frame.at(s, laneTrafficX(road, lane, s, works), kTrafficRideHeight),
        road.frame.facing(oncoming));
}

// A lorry with a ramp on its back: the player who drives up it stops it for the jump.
void buildRampTruck(Scene& scene, GameObject& levelRoot, const RoadLayout& road, float at, GameObject& path,
                    int lane) {
    GameObject& truck =
        trafficCar(scene, levelRoot, "RampTurboTruck", TrafficBody::Truck, {0.95f, 0.55f, 0.1f, 1});
    placeCar(truck, road, lane, at, {});
    auto& driver = *truck.getComponent<TrafficController>();
    driver.PathGroup = &path;
    driver.currentPathObject = nextPointIndex(road, path, at, false);
    driver.carSpeeddddd = 11;
    const VehicleLayout layout = truckLayout();
    // The ramp rises from the road behind the lorry to its roof.
    const float rampLength = 12, rampHeight = layout.size.y;
    GameObject& ramp = scene.createObject("Ramp", &truck);
    ramp.transform().setLocalPosition({0, -kTrafficRideHeight, -layout.size.z * 0.5f - rampLength});
    auto& rampLook = ramp.addComponent<MeshRenderer>(propMesh(PropMesh::Ramp));
    rampLook.material().color = {1, 1, 1, 1};
    ramp.transform().setLocalScale({layout.size.x / 4, rampHeight / 1.5f, rampLength / 6});
    GameObject& slope = scene.createObject("RampSlope", &truck);
    const float slopeAngle = glm::degrees(std::atan2(rampHeight, rampLength));
    slope.transform().setLocalPosition(
        {0, rampHeight * 0.5f - kTrafficRideHeight, -layout.size.z * 0.5f - rampLength * 0.5f});
    slope.transform().setLocalEulerAngles({-slopeAngle, 0, 0});
    slope.addComponent<BoxCollider>(glm::vec3(layout.size.x, 0.2f, std::hypot(rampLength, rampHeight)));
    // Entering behind the lorry stops it; past its nose the jump is over.
    GameObject& jump = scene.createObject("JumpZone", &truck);
    jump.setTag(tags::PlayerJump);
    jump.transform().setLocalPosition({0, 1, -layout.size.z * 0.5f - rampLength - 12});
    jump.addComponent<BoxCollider>(glm::vec3(road.laneWidth * 3, 3, 10), glm::vec3(0), true);
    GameObject& exit = scene.createObject("JumpExit", &truck);
    exit.setTag(tags::PlayerJumpExit);
    exit.transform().setLocalPosition({0, 1, layout.size.z * 0.5f + 30});
    exit.addComponent<BoxCollider>(glm::vec3(road.laneWidth * 3, 3, 6), glm::vec3(0), true);
}

}  // namespace

std::vector<RoadWorks> roadWorksOf(const RoadLayout& road, const TrafficLevelSpec& level) {
    std::vector<RoadWorks> works;
    int n = 0;
    for (float at : level.roadWorks) {
        RoadWorks w;
        w.at = at;
        if (road.twoWay)
            w.lane = road.lanes - 1;
        else
            w.lane = n % 2 == 0 ? 0 : road.lanes - 1;
        works.push_back(w);
        ++n;
    }
    return works;
}

void buildRoadWorks(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const RoadWorks& works) {
    GameObject& site = scene.createObject("RoadWorks", &levelRoot);
    const float x = road.laneCentre(works.lane);
    const float inward = works.lane < road.lanes / 2 ? 1.0f : -1.0f;
    // A taper of barriers across the lane, then a closed stretch along its inner edge.
    for (int i = 0; i < 4; ++i) {
        const float s = works.at + i * 2.5f;
        const float across = x - inward * road.laneWidth * 0.5f + inward * (i + 0.5f) * road.laneWidth / 4;
        placeProp(scene, site, "Barrier", propMesh(PropMesh::Barrier), road.frame.at(s, across, 0),
                  RoadFrame::kHeading + 90 - inward * 30, glm::vec3(1), {1, 0.55f, 0.35f, 1});
    }
    for (float s = works.at + 10; s < works.at + RoadWorks::kLength; s += 4)
        placeProp(scene, site, "Barrier", propMesh(PropMesh::Barrier),
                  road.frame.at(s, x + inward * road.laneWidth * 0.45f, 0), RoadFrame::kHeading, glm::vec3(1),
                  {1, 0.55f, 0.35f, 1});
    GameObject& zone = scene.createObject("CrashZone", &site);
    zone.setTag(tags::Crash);
    zone.transform().setPositionAndRotation(road.frame.at(works.at + RoadWorks::kLength * 0.5f, x, 1),
                                            road.frame.facing());
    zone.addComponent<BoxCollider>(glm::vec3(road.laneWidth * 0.8f, 2, RoadWorks::kLength), glm::vec3(0),
                                   true);
}

void buildTraffic(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const TrafficLevelSpec& level,
                  const std::vector<RoadWorks>& works, int freeLane) {
    GameObject& traffic = scene.createObject("Traffic", &levelRoot);
    LevelRandom random(static_cast<uint32_t>(level.levelNus) * 31u + static_cast<uint32_t>(road.lanes));
    std::vector<int> own, oncoming;
    std::vector<GameObject*> paths;
    for (int lane = 0; lane < road.lanes; ++lane) {
        paths.push_back(&lanePath(scene, traffic, road, lane, works));
        if (lane == freeLane)
            continue;
        (road.oncoming(lane) ? oncoming : own).push_back(lane);
    }
    const auto fill = [&](const std::vector<int>& lanes, int count, const char* prefix) {
        if (lanes.empty() || count <= 0)
            return;
        const float span = level.length + 150 - kFirstCarAt;
        for (int i = 0; i < count; ++i) {
            const int lane = lanes[static_cast<std::size_t>(i) % lanes.size()];
            const float s = kFirstCarAt + span * (static_cast<float>(i) + random.range(0.1f, 0.9f)) / count;
            const TrafficBody body = kBodies[static_cast<std::size_t>(random.next() * 4.999f)];
            const std::span<const glm::vec4> paints = trafficPaints();
            const glm::vec4& paint =
                paints[static_cast<std::size_t>(random.next() * (paints.size() - 0.001f))];
            GameObject& car = trafficCar(scene, traffic, prefix + std::to_string(i), body, paint);
            placeCar(car, road, lane, s, works);
            auto& driver = *car.getComponent<TrafficController>();
            driver.PathGroup = paths[static_cast<std::size_t>(lane)];
            driver.currentPathObject =
                nextPointIndex(road, *paths[static_cast<std::size_t>(lane)], s, road.oncoming(lane));
            // One pace per lane, a little apart, so cars in a lane seldom catch each other up.
            const float pace = static_cast<float>(lane) / std::max(road.lanes - 1, 1);
            driver.carSpeeddddd = level.trafficSpeedMin +
                                  (level.trafficSpeedMax - level.trafficSpeedMin) * pace +
                                  random.range(-0.4f, 0.4f);
        }
    };
    fill(own, level.trafficCars, "TrafficCar");
    fill(oncoming, level.oncomingCars, "OncomingCar");
    if (level.jumpRampAt > 0 && !own.empty()) {
        const int lane = road.lanes / 2;
        buildRampTruck(scene, levelRoot, road, level.jumpRampAt, *paths[static_cast<std::size_t>(lane)],
                       lane);
    }
}

std::vector<AICarStraightScript*> buildRivals(Scene& scene, GameObject& levelRoot, const RoadLayout& road,
                                              const TrafficLevelSpec& level, int lane) {
    std::vector<AICarStraightScript*> rivals;
    GameObject& group = scene.createObject("RivalPath", &levelRoot);
    // Straight down the lane, through the destination and a little past it.
    for (int i = 0; i * kPathSpacing < level.length + 120; ++i)
        scene.createObject("P" + std::to_string(i), &group)
            .transform()
            .setPosition(road.frame.at((i + 1) * kPathSpacing, road.laneCentre(lane), 0.5f));
    static const char* kMakes[] = {"Coupe", "Muscle", "Hatch"};
    for (int i = 0; i < level.rivals; ++i) {
        const CarSpec& model = *findCarModel(kMakes[i % 3]);
        GameObject* car = scene.instantiate(computerCarPrefab(model, ComputerDriverKind::Rival),
                                            road.frame.at(6 + 9.0f * i, road.laneCentre(lane), 0.6f),
                                            road.frame.facing(), &levelRoot);
        car->setName("Rival" + std::to_string(i));
        auto& driver = *car->getComponent<AICarStraightScript>();
        driver.PathGroup = &group;
        driver.distFrompath = 8;
        driver.topSpeed = level.rivalTopSpeed;
        driver.IncreasedTorque = 1200;
        car->addComponent<AiCarsController>();
        rivals.push_back(&driver);
    }
    return rivals;
}

}  // namespace tv
