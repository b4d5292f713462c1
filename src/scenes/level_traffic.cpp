#include "scenes/level_traffic.hpp"

#include <array>
#include <span>
#include <string>

#include "content/car_models.hpp"
#include "content/game_layers.hpp"
#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "content/scenery_meshes.hpp"
#include "level/AiCarsController.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/level_random.hpp"
#include "scenes/shared_tints.hpp"
#include "scenes/traffic_cars.hpp"
#include "state/object_names.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficController.hpp"
#include "traffic/traffic_jam_relief.hpp"

namespace tv {
namespace {

constexpr float kPathSpacing = 40;
constexpr float kFirstCarAt = 45;   ///< no traffic closer to the start line than this
constexpr float kMergeBefore = 90;  ///< traffic leaves a closed lane this far before the closure
constexpr float kMergeAfter = 30;   ///< and comes back this far after it
constexpr float kZoneEvery = 220;   ///< scene units between the horn's lane zones
constexpr float kRampRoom = 30;     ///< no other traffic this near a ramp lorry in its lane

constexpr std::array<TrafficBody, 5> kBodies = {TrafficBody::Hatch, TrafficBody::Sedan, TrafficBody::Sports,
                                                TrafficBody::Van, TrafficBody::Truck};

// The lane a closed lane's traffic moves over into: toward the middle of the player's side.
int mergeLane(const RoadLayout& road, int lane) {
    const int first = road.firstOwnLane();
    const int middle = (first + road.lanes - 1) / 2;
    if (lane == road.lanes - 1 && lane > first)
        return lane - 1;
    return lane <= middle && lane + 1 < road.lanes ? lane + 1 : lane - 1;
}

// Across-road position of `lane`'s traffic at `s`: a closed lane's traffic has moved over round
// the closure.
float laneTrafficX(const RoadLayout& road, int lane, float s, const std::vector<LaneClosure>& closures) {
    for (const LaneClosure& c : closures) {
        if (c.lane != lane || s < c.at - kMergeBefore || s > c.at + c.length + kMergeAfter)
            continue;
        return road.laneCentre(mergeLane(road, lane));
    }
    return road.laneCentre(lane);
}

// The points of a lane, in driving order.
GameObject& lanePath(Scene& scene, GameObject& parent, const RoadLayout& road, int lane,
                     const std::vector<LaneClosure>& works) {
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
              const std::vector<LaneClosure>& works) {
    const bool oncoming = road.oncoming(lane);
    car.transform().setPositionAndRotation(
        road.frame.at(s, laneTrafficX(road, lane, s, works), kTrafficRideHeight),
        road.frame.facing(oncoming));
}

// A lorry with a ramp on its back: the player who drives up it stops it for the jump, and flies
// over it through the volume that rolls the car in the air, to the right or to the left.
void buildRampTruck(Scene& scene, GameObject& levelRoot, const RoadLayout& road, float at, GameObject& path,
                    int lane, int index, bool rollRight) {
    GameObject& truck =
        trafficCar(scene, levelRoot, std::string("Ramp") + names::TurboTruck + std::to_string(index),
                   TrafficBody::Truck, {0.95f, 0.55f, 0.1f, 1});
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
    const auto zone = [&](const char* name, const char* tag, const glm::vec3& at, const glm::vec3& size) {
        GameObject& o = scene.createObject(name, &truck);
        o.setTag(tag);
        o.transform().setLocalPosition(at);
        o.addComponent<BoxCollider>(size, glm::vec3(0), true);
    };
    zone("JumpZone", tags::PlayerJump, {0, 1, -layout.size.z * 0.5f - rampLength - 12},
         {road.laneWidth * 3, 3, 10});
    zone("JumpExit", tags::PlayerJumpExit, {0, 1, layout.size.z * 0.5f + 30}, {road.laneWidth * 3, 3, 6});
    // High over the cab, where a car that took the ramp flies.
    zone(rollRight ? "RollRight" : "RollLeft", rollRight ? tags::RightinAir : tags::LeftinAir,
         {0, rampHeight + 3.5f - kTrafficRideHeight, layout.size.z * 0.25f},
         {layout.size.x + 2, 4, layout.size.z * 0.5f});
}

// Zones across the lanes of the player's side that retag the traffic passing them, so that the
// horn pushes it toward the middle of the road: "limit" on the left lanes (pushed right), "limit1"
// on the right ones (pushed left).
// The zone tag of a lane of the player's side: "limit" on its left half, "limit1" on its right
// half, none in the middle lane of an odd number (whose cars keep whichever tag they have).
const char* laneZoneTag(const RoadLayout& road, int lane) {
    const int own = road.lanes - road.firstOwnLane(), i = lane - road.firstOwnLane();
    if (i < 0 || (own % 2 == 1 && i == own / 2))
        return nullptr;
    return i < own / 2 ? tags::limit : tags::limit1;
}

void buildLaneZones(Scene& scene, GameObject& parent, const RoadLayout& road, float length) {
    GameObject& zones = scene.createObject("LaneZones", &parent);
    const int first = road.firstOwnLane(), own = road.lanes - first;
    for (float s = road.from + 40; s < length + 100; s += kZoneEvery)
        for (int i = 0; i < own; ++i) {
            const char* tag = laneZoneTag(road, first + i);
            if (!tag)
                continue;
            GameObject& zone = scene.createObject("LaneZone", &zones);
            zone.setTag(tag);
            zone.transform().setPositionAndRotation(road.frame.at(s, road.laneCentre(first + i), 1.2f),
                                                    road.frame.facing());
            zone.addComponent<BoxCollider>(glm::vec3(road.laneWidth * 0.9f, 2.4f, 2), glm::vec3(0), true);
        }
}

TrafficBody bodyFrom(const std::array<float, kTrafficBodyKinds>& mix, float pick) {
    float total = 0;
    for (float w : mix)
        total += std::max(w, 0.0f);
    float at = pick * total;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        at -= std::max(mix[i], 0.0f);
        if (at < 0)
            return kBodies[i];
    }
    return TrafficBody::Sedan;
}

bool nearRampTruck(const TrafficLevelSpec& level, int lane, int rampLane, float s) {
    if (lane != rampLane)
        return false;
    for (const float at : level.rampTrucks)
        if (std::fabs(s - at) < kRampRoom)
            return true;
    return false;
}

const glm::vec4 kWorksOrange{1, 0.55f, 0.35f, 1};

}  // namespace

std::vector<LaneClosure> closuresOf(const RoadLayout& road, const TrafficLevelSpec& level) {
    std::vector<LaneClosure> closures;
    int turn = 0;
    for (const LevelHazard& h : level.hazards) {
        LaneClosure c;
        c.kind = h.kind;
        c.at = h.at;
        c.length = h.length > 0 ? h.length
                                : (h.kind == HazardKind::RoadWorks ? LaneClosure::kWorksLength
                                                                   : LaneClosure::kBarrierLength);
        if (h.lane >= 0)
            c.lane = road.firstOwnLane() + h.lane;
        else if (road.twoWay)
            c.lane = road.lanes - 1;
        else
            c.lane = turn++ % 2 == 0 ? 0 : road.lanes - 1;
        closures.push_back(c);
    }
    return closures;
}

void buildClosure(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const LaneClosure& closure) {
    const bool works = closure.kind == HazardKind::RoadWorks;
    GameObject& site = scene.createObject(works ? "RoadWorks" : "LaneBarrier", &levelRoot);
    const float x = road.laneCentre(closure.lane);
    const float inward = closure.lane < road.lanes / 2 ? 1.0f : -1.0f;
    const MeshAsset barrier = propMesh(PropMesh::Barrier), cone = sceneryMesh(SceneryMesh::Cone);
    const auto put = [&](MeshAsset mesh, float s, float across, float turn, const glm::vec4& tint) {
        placeProp(scene, site, "Barrier", static_cast<int>(mesh), road.frame.at(s, across, 0),
                  RoadFrame::kHeading + turn, glm::vec3(1), tint);
    };
    // Cones lead the traffic out of the lane.
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5;
        put(cone, closure.at - 24 + t * 20, x - inward * road.laneWidth * (0.45f - 0.9f * t), 0,
            glm::vec4(1));
    }
    if (works) {
        // A taper of barriers across the lane, then a closed stretch along its inner edge, cones on it.
        for (int i = 0; i < 4; ++i) {
            const float s = closure.at + static_cast<float>(i) * 2.5f;
            const float across = x - inward * road.laneWidth * 0.5f +
                                 inward * (static_cast<float>(i) + 0.5f) * road.laneWidth / 4;
            put(barrier, s, across, 90 - inward * 30, kWorksOrange);
        }
        for (float s = closure.at + 10; s < closure.at + closure.length; s += 4)
            put(barrier, s, x + inward * road.laneWidth * 0.45f, 0, kWorksOrange);
        for (float s = closure.at + 12; s < closure.at + closure.length; s += 8)
            put(cone, s, x - inward * 0.6f, 0, glm::vec4(1));
    } else {
        // A barrier across the whole lane, two rows deep.
        for (int row = 0; row < 2; ++row)
            for (float across = -1; across <= 1; across += 1)
                put(barrier, closure.at + row * 1.5f, x + across * road.laneWidth * 0.3f, 90, glm::vec4(1));
    }
    GameObject& zone = scene.createObject("CrashZone", &site);
    zone.setTag(tags::Crash);
    zone.transform().setPositionAndRotation(road.frame.at(closure.at + closure.length * 0.5f, x, 1),
                                            road.frame.facing());
    zone.addComponent<BoxCollider>(glm::vec3(road.laneWidth * 0.8f, 2, closure.length), glm::vec3(0), true);
}

void buildTraffic(Scene& scene, GameObject& levelRoot, const RoadLayout& road, const TrafficLevelSpec& level,
                  const std::vector<LaneClosure>& closures, int freeLane) {
    GameObject& traffic = scene.createObject("Traffic", &levelRoot);
    LevelRandom random(static_cast<uint32_t>(level.levelNus) * 31u + static_cast<uint32_t>(road.lanes));
    std::vector<int> own, oncoming;
    std::vector<GameObject*> paths;
    for (int lane = 0; lane < road.lanes; ++lane) {
        paths.push_back(&lanePath(scene, traffic, road, lane, closures));
        if (lane == freeLane)
            continue;
        (road.oncoming(lane) ? oncoming : own).push_back(lane);
    }
    const int rampLane = (road.firstOwnLane() + road.lanes) / 2;
    int trucks = 0;
    const auto fill = [&](const std::vector<int>& lanes, int count, const char* prefix) {
        if (lanes.empty() || count <= 0)
            return;
        const float span = level.length + 150 - kFirstCarAt;
        for (int i = 0; i < count; ++i) {
            const int lane = lanes[static_cast<std::size_t>(i) % lanes.size()];
            const float s = kFirstCarAt + span * (static_cast<float>(i) + random.range(0.1f, 0.9f)) / count;
            const TrafficBody body = bodyFrom(level.mix, random.next());
            const std::span<const glm::vec4> paints = trafficPaints();
            const glm::vec4& paint =
                paints[static_cast<std::size_t>(random.next() * (paints.size() - 0.001f))];
            if (nearRampTruck(level, lane, rampLane, s))
                continue;
            // Lorries carry the name the player's crash rule passes over.
            const std::string name = body == TrafficBody::Truck ? names::TurboTruck + std::to_string(trucks++)
                                                                : prefix + std::to_string(i);
            GameObject& car = trafficCar(scene, traffic, name, body, paint);
            placeCar(car, road, lane, s, closures);
            // Tagged as the last lane zone it would have passed tags it.
            if (laneZoneTag(road, lane) == tags::limit)
                car.setTag(tags::left);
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
    // Lorries roll the car either way in turn, level after level.
    for (std::size_t i = 0; i < level.rampTrucks.size() && !own.empty(); ++i)
        buildRampTruck(scene, levelRoot, road, level.rampTrucks[i],
                       *paths[static_cast<std::size_t>(rampLane)], rampLane, static_cast<int>(i),
                       (level.levelNus + static_cast<int>(i)) % 2 == 0);
    buildLaneZones(scene, traffic, road, level.length);
    traffic.addComponent<TrafficJamRelief>();
}

std::vector<AICarStraightScript*> buildRivals(Scene& scene, GameObject& levelRoot, const RoadLayout& road,
                                              const TrafficLevelSpec& level, int lane) {
    std::vector<AICarStraightScript*> rivals;
    GameObject& group = scene.createObject("RivalPath", &levelRoot);
    // Straight down the lane, through the destination and a little past it.
    for (int i = 0; i * kPathSpacing < level.length + 120; ++i)
        scene.createObject("P" + std::to_string(i), &group)
            .transform()
            .setPosition(
                road.frame.at((static_cast<float>(i) + 1) * kPathSpacing, road.laneCentre(lane), 0.5f));
    static const char* kMakes[] = {"Coupe", "Muscle", "Hatch", "Sedan"};
    for (int i = 0; i < level.rivals; ++i) {
        const CarSpec& model = *findCarModel(kMakes[i % 4]);
        GameObject* car =
            scene.instantiate(computerCarPrefab(model, ComputerDriverKind::Rival),
                              road.frame.at(6 + 9.0f * static_cast<float>(i), road.laneCentre(lane), 0.6f),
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
