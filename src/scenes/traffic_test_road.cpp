/*
 * Lays out a hand-placed scene of ground, roads, waypoint paths and cars in which several kinds of
 * traffic driver run side by side. Each computer-driven car is given a path group and the index of
 * the waypoint it heads for, so a group and its points are made before the cars that follow it.
 * Routes are planned as lists of (x, z) pairs, and heights are added when objects are placed. The
 * oval's list is worked out once and handed both to the road pieces and to the rival's path, which
 * keeps its waypoints on the drawn road.
 */
#include "scenes/traffic_test_road.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "content/game_driving_controls.hpp"
#include "content/game_layers.hpp"
#include "content/prop_meshes.hpp"
#include "content/sky_presets.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/vehicle/driving_controls_panel.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "presentation/MouseLock.hpp"
#include "scenes/sandbox_keys.hpp"
#include "scenes/traffic_cars.hpp"
#include "state/object_names.hpp"
#include "state/tags.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/PathO.hpp"
#include "traffic/TrafficController.hpp"

namespace tv {
namespace {

// The paving runs past the lane paths at both ends: those go from z = 0 to 950, which leaves 60
// before them and 50 after.
constexpr float kRoadStart = -60;
constexpr float kRoadEnd = 1000;
constexpr float kLaneWidth = 3.5f;    // the road piece's lanes
constexpr float kPieceLength = 20;    // the road piece's length
// Shared by the road in buildRoads and the lorry's path in buildTraffic. The slanting stretch that
// leads here is written out separately in each, so moving it means changing both.
constexpr float kServiceRoadX = -14;  // where the lorry turns off to
constexpr float kSideRoadX = 24;      // the circuit race's traffic
// Given as (x, z). With the two sizes below, the oval's centre line covers x from -160 to -80 and
// z from 220 to 580.
constexpr glm::vec2 kOvalCentre{-120, 400};
constexpr float kOvalHalfStraight = 140;
constexpr float kOvalRadius = 40;
// Each step is 15 degrees, a chord of about 10.4 at radius 40; roadAlong covers such a chord with
// one piece squeezed to about 0.52 of its length.
constexpr int kBendPoints = 12;  // points round each bend of the oval

/// Lane centres of the main road, left to right.
constexpr float laneX(int lane) {
    // Lane 1 lies on x = 0, so lanes 0, 1 and 2 come out at -3.5, 0 and 3.5.
    return (static_cast<float>(lane) - 1) * kLaneWidth;
}

// Makes a child of `parent` that is only drawn: it gets a mesh but no collider. The heading is in
// degrees about the vertical axis.
GameObject& drawn(GameObject& parent, const char* name, MeshAsset mesh, const glm::vec3& at,
                  float heading = 0, const glm::vec3& scale = glm::vec3(1),
                  const glm::vec4& color = glm::vec4(1)) {
    GameObject& part = parent.scene().createObject(name, &parent);
    part.transform().setPositionAndRotation(at, eulerToQuat({0, heading, 0}));
    part.transform().setLocalScale(scale);
    part.addComponent<MeshRenderer>(mesh).material().color = color;
    return part;
}

void buildLook(Scene& scene) {
    scene.look.skybox = makeSkyMaterial("sky_evening");
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({40, 60, 0});
    sun.addComponent<Light>();
}

void buildGround(Scene& scene) {
    GameObject& ground = scene.createObject("Ground");
    ground.setLayer(gameLayers::Ground);
    // The box is 1 thick and centred at -0.5, which puts its top at y = 0, level with the grass.
    // This one collider stands in for all the tiles.
    ground.transform().setPosition({-60, -0.5f, 470});
    ground.addComponent<BoxCollider>(glm::vec3(500, 1, 1300));
    for (float x = -300; x <= 200; x += 100)
        for (float z = -150; z <= 1100; z += 100)
            drawn(ground, "Grass", primitives::groundTile(), {x, 0, z}, 0, {2, 1, 2},
                  {0.40f, 0.58f, 0.30f, 1});
}

/// Road pieces from `from` to `to` (both on the ground), end to end.
void roadAlong(GameObject& road, glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    const float length = glm::length(d);
    // The pair's second number is world z, so x goes first in atan2: a road along +z has heading
    // 0, one along +x has 90.
    const float heading = glm::degrees(std::atan2(d.x, d.y));
    // The count is rounded and the pieces are then stretched to fit exactly. The slip road from
    // (-4, 260) to (-14, 330) is about 70.7 long, which gives 4 pieces at 0.88 of their length. At
    // least one piece is kept, or a short stretch would divide by zero.
    const int pieces = std::max(1, static_cast<int>(std::round(length / kPieceLength)));
    const float stretch = length / (static_cast<float>(pieces) * kPieceLength);
    for (int i = 0; i < pieces; ++i) {
        // Half a step is added because a piece is placed by its middle, not by its near end.
        const glm::vec2 at = from + d * ((static_cast<float>(i) + 0.5f) / static_cast<float>(pieces));
        // Raised a little above the grass at y = 0, since two surfaces at the same height would
        // flicker through each other.
        drawn(road, "RoadPiece", propMesh(PropMesh::Road), {at.x, 0.01f, at.y}, heading, {1, 1, stretch});
    }
}

void buildRoads(Scene& scene, const std::vector<glm::vec2>& oval) {
    GameObject& roads = scene.createObject("Roads");
    roadAlong(roads, {0, kRoadStart}, {0, kRoadEnd});
    roadAlong(roads, {-4, 260}, {kServiceRoadX, 330});
    roadAlong(roads, {kServiceRoadX, 330}, {kServiceRoadX, kRoadEnd});
    roadAlong(roads, {kSideRoadX, kRoadStart}, {kSideRoadX, kRoadEnd});
    // The remainder joins the last point back to the first and so closes the loop.
    for (std::size_t i = 0; i < oval.size(); ++i)
        roadAlong(roads, oval[i], oval[(i + 1) % oval.size()]);
    // The two rows stand outside the service road and the side road, with the right row 20 further
    // along than the left.
    for (float z = kRoadStart; z < kRoadEnd; z += 45) {
        drawn(roads, "Tree", propMesh(PropMesh::Tree), {-30, 0, z + 10});
        drawn(roads, "Tree", propMesh(PropMesh::Tree), {44, 0, z + 30}, 0, glm::vec3(1.3f));
    }
}

/// A path group with a point at each of `points`, `height` above the road, and its drawing aid.
GameObject& pathGroup(Scene& scene, const std::string& name, const std::vector<glm::vec2>& points,
                      float height, const glm::vec4& color) {
    // The points are created in list order, and the drivers' waypoint indices rely on that order.
    GameObject& group = scene.createObject(name);
    int i = 0;
    for (const glm::vec2& p : points)
        scene.createObject("Point" + std::to_string(i++), &group).transform().setPosition({p.x, height, p.y});
    group.addComponent<PathO>().RayColor = color;
    return group;
}

/// Points every `spacing` along z from `z0` to `z1` at `x`.
std::vector<glm::vec2> straight(float x, float z0, float z1, float spacing = 25) {
    std::vector<glm::vec2> points;
    // The small allowance keeps an end point that falls exactly on a step: 0 to 950 by 25 gives 39
    // points. With a spacing of 30 the last point is at 930. The spacing must be above zero or the
    // loop would not end.
    for (float z = z0; z <= z1 + 0.01f; z += spacing)
        points.emplace_back(x, z);
    return points;
}

/// The oval, anticlockwise seen from above: up the east straight, round the north bend, down the
/// west straight and round the south bend; a point every 20 on the straights, about 10 in the bends.
std::vector<glm::vec2> ovalPoints() {
    std::vector<glm::vec2> points;
    const float east = kOvalCentre.x + kOvalRadius, west = kOvalCentre.x - kOvalRadius;
    const float south = kOvalCentre.y - kOvalHalfStraight, north = kOvalCentre.y + kOvalHalfStraight;
    // Stops short of `north`, because the bend's first point, at angle 0, is that corner;
    // including both would put two waypoints on one spot.
    for (float z = south; z < north; z += 20)
        points.emplace_back(east, z);
    for (int i = 0; i < kBendPoints; ++i) {
        // Runs from 0 to 165 degrees; the point at 180 is left to the west straight.
        const float a = glm::pi<float>() * static_cast<float>(i) / kBendPoints;
        points.emplace_back(kOvalCentre.x + kOvalRadius * std::cos(a), north + kOvalRadius * std::sin(a));
    }
    for (float z = north; z > south; z -= 20)
        points.emplace_back(west, z);
    for (int i = 0; i < kBendPoints; ++i) {
        // Runs from 180 to 345 degrees, and the next point round is the list's first. The whole
        // loop has 14 + 12 + 14 + 12 = 52 points.
        const float a = glm::pi<float>() * (1 + static_cast<float>(i) / kBendPoints);
        points.emplace_back(kOvalCentre.x + kOvalRadius * std::cos(a), south + kOvalRadius * std::sin(a));
    }
    return points;
}

// One car of a lane's line-up; the lists in buildTraffic name them from front to back.
struct LaneCar {
    TrafficBody body;
    float z;      // starting place along the lane
    float speed;  // cruising speed, units per second
};

/// Puts traffic cars on a lane path, each driving towards the first point ahead of it.
void fillLane(Scene& scene, GameObject& path, float x, const std::vector<LaneCar>& cars, int& serial) {
    const std::vector<GameObject*> points = pathPoints(path);
    for (const LaneCar& c : cars) {
        // The serial number runs on from lane to lane, so the paints keep rotating instead of
        // starting again with each lane, and the numbers in the names don't repeat.
        const glm::vec4& paint = trafficPaints()[static_cast<std::size_t>(serial) % trafficPaints().size()];
        GameObject* car =
            scene.instantiate(trafficCarPrefab(c.body, paint), {x, kTrafficRideHeight, c.z}, {1, 0, 0, 0});
        // Lorries carry the name the player's collision rules leave alone.
        car->setName((c.body == TrafficBody::Truck ? std::string(names::TurboTruck) : "TrafficCar") +
                     std::to_string(serial++));
        auto& driver = *car->getComponent<TrafficController>();
        driver.PathGroup = &path;
        // Both speeds are set so that the car is already cruising at the start and the spacing of
        // the line holds from the first moment.
        driver.carSpeeddddd = driver.currentSpeed = c.speed;
        int next = 0;
        // Needs points whose z rises along the path. The margin of 5 skips a point the car is
        // nearly on: a car at z = 20 passes over the one at 25 and takes index 2, at z = 50. The
        // search stops at the last point, so the index stays valid for a car placed beyond the
        // end.
        while (next < static_cast<int>(points.size()) - 1 &&
               points[static_cast<std::size_t>(next)]->transform().position().z <= c.z + 5)
            ++next;
        driver.currentPathObject = next;
    }
}

void buildTraffic(Scene& scene) {
    const glm::vec4 laneColour(1, 0.85f, 0.2f, 1);
    // Lane 0: a slow lorry leads a line of cars, then turns off onto the service road.
    std::vector<glm::vec2> exit = straight(laneX(0), 0, 250);
    // These points carry the path across from x = -3.5 to -14 while z keeps rising by 25, as
    // fillLane's search requires.
    for (const glm::vec2 p : {glm::vec2{-6, 275}, glm::vec2{-10, 300}, glm::vec2{kServiceRoadX, 325}})
        exit.push_back(p);
    for (const glm::vec2 p : straight(kServiceRoadX, 350, 950))
        exit.push_back(p);
    GameObject& exitPath = pathGroup(scene, "LorryExitPath", exit, kTrafficRideHeight, laneColour);
    // Follows the same line as the lorry's path up to z = 250 and then goes straight on, so the
    // cars behind do not follow the lorry off the road.
    GameObject& lane0 =
        pathGroup(scene, "Lane0Path", straight(laneX(0), 0, 950), kTrafficRideHeight, laneColour);
    GameObject& lane1 =
        pathGroup(scene, "Lane1Path", straight(laneX(1), 0, 950), kTrafficRideHeight, laneColour);
    GameObject& lane2 =
        pathGroup(scene, "Lane2Path", straight(laneX(2), 0, 950), kTrafficRideHeight, laneColour);

    int serial = 0;
    // The lorry needs about 17 seconds to reach z = 250 at 3.5 a second, while the sedan 30 behind
    // it closes at 5.5 a second, so the line catches up well before the turn-off.
    fillLane(scene, exitPath, laneX(0), {{TrafficBody::Truck, 190, 3.5f}}, serial);
    fillLane(scene, lane0, laneX(0),
             {{TrafficBody::Sedan, 160, 9},
              {TrafficBody::Hatch, 140, 8.5f},
              {TrafficBody::Sports, 120, 10},
              {TrafficBody::Van, 100, 8},
              {TrafficBody::Sedan, 80, 9.5f},
              {TrafficBody::Hatch, 60, 9}},
             serial);
    fillLane(scene, lane1, laneX(1),
             {{TrafficBody::Sports, 240, 12},
              {TrafficBody::Sedan, 190, 11},
              {TrafficBody::Hatch, 150, 12},
              {TrafficBody::Van, 110, 10},
              {TrafficBody::Sedan, 60, 11.5f},
              {TrafficBody::Sports, 20, 12}},
             serial);
    fillLane(scene, lane2, laneX(2),
             {{TrafficBody::Truck, 260, 6},
              {TrafficBody::Van, 210, 7},
              {TrafficBody::Sedan, 170, 7.5f},
              {TrafficBody::Truck, 110, 6.5f},
              {TrafficBody::Hatch, 60, 8}},
             serial);

    // Lane zones: past the first the right lane's cars are turned "left" for the horn, past the
    // second they are "Traffic" again.
    for (const auto& [tag, z] : {std::pair{tags::limit, 500.0f}, std::pair{tags::limit1, 800.0f}}) {
        GameObject& zone = scene.createObject(std::string("Zone_") + tag);
        zone.setTag(tag);
        zone.transform().setPosition({laneX(2), 1, z});
        // One lane wide, from x = 1.75 to 5.25, so the middle lane's centre line stays outside it.
        zone.addComponent<BoxCollider>(glm::vec3(kLaneWidth, 3, 2), glm::vec3(0), true);
    }
}

void buildComputerCars(Scene& scene, const std::vector<glm::vec2>& oval) {
    GameObject& ovalPath = pathGroup(scene, "OvalPath", oval, 0, {0.3f, 0.8f, 1, 1});
    GameObject* rival =
        scene.instantiate(computerCarPrefab(*findCarModel("Coupe"), ComputerDriverKind::Rival),
                          {oval[0].x, 0.6f, oval[0].y}, {1, 0, 0, 0});
    rival->setName("Rival");
    auto& driver = *rival->getComponent<AICarStraightScript>();
    driver.PathGroup = &ovalPath;
    // The car stands on point 0 and faces +z, so its first target is point 1, 20 straight ahead.
    driver.currentPathobj = 1;
    driver.IncreaseSpeed = 8;
    // The west straight lifts the rival's top speed while it is on it.
    GameObject& boost = scene.createObject("IncreaseZone");
    boost.setTag(tags::Increase);
    boost.transform().setPosition({kOvalCentre.x - kOvalRadius, 1.5f, kOvalCentre.y});
    // 240 long, from z = 280 to 520, which leaves 20 free at each end of the straight.
    boost.addComponent<BoxCollider>(glm::vec3(12, 3, 2 * kOvalHalfStraight - 40), glm::vec3(0), true);

    // The circuit race's traffic runs the side road and starts over at its end.
    GameObject& route =
        pathGroup(scene, "SideRoadRoute", straight(kSideRoadX, 0, 950, 30), 0, {0.3f, 1, 0.4f, 1});
    for (int i = 0; i < 2; ++i) {
        const CarSpec& model = *findCarModel(i == 0 ? "Sedan" : "Hatch");
        const float z = 40.0f + 150.0f * static_cast<float>(i);
        GameObject* car = scene.instantiate(computerCarPrefab(model, ComputerDriverKind::CircuitTraffic),
                                            {kSideRoadX, 0.6f, z}, {1, 0, 0, 0});
        // Numbered from 100 to keep clear of the serial numbers fillLane gives out, which end at
        // 17 here.
        car->setName("TrafficCar" + std::to_string(100 + i));
        auto& d = *car->getComponent<AICarScript>();
        d.PathGroup = &route;
        // The divisor must match the route's spacing of 30. Cars at z = 40 and 190 get indices 2
        // and 7, the points at 60 and 210, both ahead of them.
        d.currentPathobj = static_cast<int>(z / 30) + 1;
        d.topSpeed = 24;
    }
}

void buildPlayer(Scene& scene) {
    // x = 11 lies between the right lane's edge at 5.25 and the side road centred on 24.
    GameObject* player =
        scene.instantiate(dressedCarPrefab(*findCarModel("Sedan")), {11, 0.6f, 120}, eulerToQuat({0, 0, 0}));
    player->setName(names::Player);
    player->setTag(tags::Player);

    GameObject& cameraObject = scene.createObject("PlayerCamera");
    auto& camera = cameraObject.addComponent<FollowCamera>();
    camera.setTarget(player);
    // Comes after setTarget, since the camera can only be put behind a target it already has.
    camera.snapBehindTarget();

    GameObject& canvas = scene.createObject(names::RCCCanvas);
    canvas.setLayer(layers::UI);
    canvas.addComponent<Canvas>();
    auto* controller = player->getComponent<VehicleController>();
    // The on-screen panel and the sandbox keys get the same controller, so either can drive this
    // car.
    buildGameDrivingControls(scene, canvas).getComponent<DrivingControlsPanel>()->car = controller;
    canvas.addComponent<MouseLock>();  // out of sight while the keys or a pad drive
    auto& keys = canvas.addComponent<SandboxKeys>();
    keys.car = controller;
    keys.camera = &camera;
}

}  // namespace

void buildTrafficTestRoad(Scene& scene) {
    const std::vector<glm::vec2> oval = ovalPoints();
    buildLook(scene);
    buildGround(scene);
    buildRoads(scene, oval);
    buildTraffic(scene);
    buildComputerCars(scene, oval);
    buildPlayer(scene);
}

}  // namespace tv
