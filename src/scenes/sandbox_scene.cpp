#include "scenes/sandbox_scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "content/game_driving_controls.hpp"
#include "content/game_layers.hpp"
#include "content/prop_meshes.hpp"
#include "content/sky_presets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/driving_controls_panel.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "presentation/MouseLock.hpp"
#include "scenes/sandbox_keys.hpp"
#include "scenes/speed_readout.hpp"
#include "scenes/ui_builder.hpp"

namespace tv {
namespace {

constexpr float kRoadWidth = 14;
constexpr float kRoadStart = -100;
constexpr float kRoadLength = 2400;
constexpr float kRampAt = 420;

constexpr float kScenerySpacing = 40;
// A building beside the road at every this many scenery places.
constexpr int kBuildingEvery = 4;
// Stretches of the road whose trees share a collider, on each side.
constexpr int kTrunkStretches = 6;

// The field the road runs through, and the barrier round it, 5 units in from its edge.
constexpr float kFieldHalfWidth = 400;
constexpr float kFieldMargin = 200;  // beyond each end of the road
constexpr float kEdgeInset = 5;
constexpr float kEdgeHeight = 4;  // the collider: more than any jump off the ramp clears there
constexpr float kEdgePieceLength = 20;

// A drawn part of the scenery: a mesh of `kind` placed relative to `parent`, scaled and tinted.
GameObject& scenery(GameObject& parent, const char* name, MeshAsset mesh, const glm::vec3& at,
                    const glm::vec3& scale = glm::vec3(1), const glm::vec4& color = glm::vec4(1)) {
    GameObject& part = parent.scene().createObject(name, &parent);
    part.transform().setPosition(at);
    part.transform().setLocalScale(scale);
    part.addComponent<MeshRenderer>(mesh).material().color = color;
    return part;
}

GameObject& staticPart(Scene& scene, const char* name) {
    GameObject& o = scene.createObject(name);
    o.setLayer(gameLayers::Ground);
    return o;
}

void buildGround(Scene& scene) {
    GameObject& ground = staticPart(scene, "Ground");
    ground.transform().setPosition({0, -0.5f, kRoadStart + kRoadLength * 0.5f});
    ground.addComponent<BoxCollider>(glm::vec3(kFieldHalfWidth * 2, 1, kRoadLength + kFieldMargin * 2))
        .setSurface(Surface::grass());
    // Grass in 100-unit tiles (one mesh, drawn instanced).
    for (float x = -350; x <= 350; x += 100)
        for (float z = kRoadStart - 150; z < kRoadStart + kRoadLength + 200; z += 100)
            scenery(ground, "Grass", primitives::groundTile(), {x, 0, z}, {2, 1, 2}, {0.42f, 0.62f, 0.3f, 1});
}

// The trunks of a row of trees gathered into one triangle mesh for each stretch of the road: a
// car meets them as it would meet a collider each, the physics world keeps a dozen colliders
// instead of more than a hundred, and each one's box stays a thin strip along its row, so that
// cars on the road or out on the grass are not near it.
struct TrunkMesh {
    std::shared_ptr<TriangleMesh> mesh = std::make_shared<TriangleMesh>();

    // An upright prism of `sides` faces standing on `foot`.
    void prism(const glm::vec3& foot, float radius, float height, int sides) {
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (int i = 0; i < sides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            const glm::vec3 rim = foot + glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius);
            mesh->vertices.push_back(rim);
            mesh->vertices.push_back(rim + glm::vec3(0, height, 0));
        }
        const auto n = static_cast<uint32_t>(sides);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = (i + 1) % n;
            const uint32_t b0 = base + 2 * i, t0 = b0 + 1, b1 = base + 2 * j, t1 = b1 + 1;
            mesh->indices.insert(mesh->indices.end(), {b0, t0, t1, b0, t1, b1});
            if (i > 0 && j > 0)
                mesh->indices.insert(mesh->indices.end(), {base + 1, t1, t0});  // the top, a fan
        }
    }
};

// A tree that a car stops against: its trunk, somewhat wider than drawn to take in the low branches.
void tree(GameObject& parent, TrunkMesh& trunks, const glm::vec3& at, float scale) {
    scenery(parent, "Tree", propMesh(PropMesh::Tree), at, glm::vec3(scale));
    trunks.prism(at, 0.35f * scale, 6.0f * scale, 8);
}

// A building as solid as it looks (the mesh is 10 x 10 and 16 high, roof included).
void building(GameObject& parent, const glm::vec3& at, const glm::vec3& scale) {
    GameObject& b =
        scenery(parent, "Building", propMesh(PropMesh::Building), at, scale, {0.75f, 0.72f, 0.68f, 1});
    b.addComponent<BoxCollider>(glm::vec3(10.3f, 16.3f, 10.3f), glm::vec3(0, 8.15f, 0));
}

// One side of the barrier round the field: a collider along it, drawn as concrete pieces.
void buildEdge(Scene& scene, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 along = to - from;
    const float length = glm::length(along);
    GameObject& edge = staticPart(scene, "Edge");
    edge.transform().setPositionAndRotation((from + to) * 0.5f, eulerToQuat({0, headingOf(along), 0}));
    edge.addComponent<BoxCollider>(glm::vec3(1, kEdgeHeight, length), glm::vec3(0, kEdgeHeight * 0.5f, 0));
    // The barrier mesh is 4 long and 0.9 high.
    const int pieces = static_cast<int>(std::ceil(length / kEdgePieceLength));
    for (int i = 0; i < pieces; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
        scenery(edge, "EdgePiece", propMesh(PropMesh::Barrier), from + along * t,
                {1.5f, 1.6f, length / static_cast<float>(pieces) / 4.0f});
    }
}

void buildEdges(Scene& scene) {
    const float x = kFieldHalfWidth - kEdgeInset;
    const float z0 = kRoadStart - kFieldMargin + kEdgeInset;
    const float z1 = kRoadStart + kRoadLength + kFieldMargin - kEdgeInset;
    buildEdge(scene, {-x, 0, z0}, {-x, 0, z1});
    buildEdge(scene, {x, 0, z0}, {x, 0, z1});
    buildEdge(scene, {-x, 0, z0}, {x, 0, z0});
    buildEdge(scene, {-x, 0, z1}, {x, 0, z1});
}

void buildRoad(Scene& scene) {
    // A slightly raised strip, so the road is what the wheels meet along it.
    auto mesh = std::make_shared<TriangleMesh>();
    const float x = kRoadWidth * 0.5f, y = 0.02f, z0 = kRoadStart, z1 = kRoadStart + kRoadLength;
    mesh->vertices = {{-x, y, z0}, {x, y, z0}, {x, y, z1}, {-x, y, z1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject& road = staticPart(scene, "Road");
    road.addComponent<MeshCollider>(mesh);
    // Road pieces are 20 long and 12 wide with their markings; the strip is a little wider.
    for (float z = kRoadStart + 10; z < kRoadStart + kRoadLength; z += 20)
        scenery(road, "RoadPiece", propMesh(PropMesh::Road), {0, 0.03f, z}, {kRoadWidth / 12.0f, 1, 1});
    std::array<TrunkMesh, kTrunkStretches * 2> trunks;
    auto rowOf = [&trunks](float x, float z) -> TrunkMesh& {
        const int stretch = std::clamp(static_cast<int>((z - kRoadStart) / kRoadLength * kTrunkStretches), 0,
                                       kTrunkStretches - 1);
        return trunks[static_cast<std::size_t>((x < 0 ? 0 : kTrunkStretches) + stretch)];
    };
    int place = 0;
    for (float z = kRoadStart; z < kRoadStart + kRoadLength; z += kScenerySpacing, ++place) {
        const glm::vec3 left{-kRoadWidth - 6, 0, z + 7}, right{kRoadWidth + 8, 0, z + 23};
        tree(road, rowOf(left.x, left.z), left, 1);
        tree(road, rowOf(right.x, right.z), right, 1.3f);
        if (place % kBuildingEvery == 0) {
            // Alternating sides, well back from the road.
            const glm::vec3 at{(place % (kBuildingEvery * 2) == 0 ? 1.0f : -1.0f) * (kRoadWidth + 40), 0, z};
            building(road, at, {1.5f, 1, 1.2f});
        }
    }
    for (const TrunkMesh& stretch : trunks)
        if (!stretch.mesh->indices.empty())
            staticPart(scene, "TreeTrunks").addComponent<MeshCollider>(stretch.mesh);
}

void buildRamp(Scene& scene) {
    // A wedge 16 long rising to 2.2 units, for jumps.
    auto mesh = std::make_shared<TriangleMesh>();
    const float x = 4, h = 2.2f, z0 = kRampAt, z1 = kRampAt + 16;
    mesh->vertices = {{-x, 0, z0}, {x, 0, z0}, {x, h, z1}, {-x, h, z1}, {-x, 0, z1}, {x, 0, z1}};
    mesh->indices = {0, 2, 1, 0, 3, 2,   // slope
                     0, 4, 3, 1, 2, 5,   // sides
                     4, 5, 2, 4, 2, 3};  // back face
    GameObject& ramp = staticPart(scene, "Ramp");
    ramp.addComponent<MeshCollider>(mesh);
    // The ramp mesh is 4 wide, 6 long and 1.5 high, rising along +z from its origin.
    scenery(ramp, "RampLook", propMesh(PropMesh::Ramp), {0, 0, kRampAt}, {2, h / 1.5f, 16.0f / 6.0f});
}

void buildGate(Scene& scene) {
    GameObject& gate = scene.createObject("Gate");
    gate.setTag("SandboxGate");
    gate.transform().setPosition({0, 2, 150});
    gate.addComponent<BoxCollider>(glm::vec3(kRoadWidth, 4, 3), glm::vec3(0), true);
    scenery(gate, "GateLook", propMesh(PropMesh::CheckpointGate), {0, 0, 150}, glm::vec3(1),
            {1, 0.55f, 0.1f, 1});
}

GameObject& buildCar(Scene& scene, const char* make, const glm::vec3& at, float heading,
                     const std::string& name) {
    const CarSpec* model = findCarModel(make);
    GameObject* car = scene.instantiate(dressedCarPrefab(*model), at, eulerToQuat({0, heading, 0}));
    car->setName(name);
    return *car;
}

void buildLook(Scene& scene) {
    scene.look.skybox = makeSkyMaterial("sky_day");
    GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Light>();
}

// Speed and gear at the top of the screen.
void buildReadout(Scene& scene, GameObject& canvas, VehicleController& car) {
    GameObject& panel = ui::box(scene, canvas, "SpeedPanel", {0.5f, 1}, {0, -50}, {360, 80});
    panel.addComponent<Image>().setColor({0, 0, 0, 0.45f});
    panel.getComponent<Image>()->setSprite("rounded");
    auto& readout = panel.addComponent<SpeedReadout>();
    readout.car = &car;
    readout.speedText = &ui::label(scene, panel, "Speed", "0 km/h", {0.38f, 0.5f}, {0, 0}, {250, 70}, 40);
    readout.gearText =
        &ui::label(scene, panel, "Gear", "N", {0.86f, 0.5f}, {0, 0}, {70, 70}, 40, {1, 0.78f, 0.2f, 1});
}

}  // namespace

void buildSandboxScene(Scene& scene) {
    buildLook(scene);
    buildGround(scene);
    buildEdges(scene);
    buildRoad(scene);
    buildRamp(scene);
    buildGate(scene);

    // The player first: "the first car in the scene" is the player's wherever that is asked.
    GameObject& player = buildCar(scene, "Sedan", {0, 0.6f, 0}, 0, "Player");
    player.setTag("Player");

    const struct {
        const char* make;
        glm::vec3 at;
        float heading;
    } parked[] = {{"Hatch", {9, 0.6f, 60}, 0},
                  {"Muscle", {-9, 0.6f, 110}, 180},
                  {"Truck", {10, 0.9f, 230}, 10},
                  {"Coupe", {-3, 0.6f, 300}, 90}};
    int index = 0;
    for (const auto& p : parked) {
        GameObject& car = buildCar(scene, p.make, p.at, p.heading, "ParkedCar" + std::to_string(index++));
        car.getComponent<VehicleController>()->canControl = false;
    }

    GameObject& cameraObject = scene.createObject("PlayerCamera");
    auto& camera = cameraObject.addComponent<FollowCamera>();
    camera.setTarget(&player);
    camera.snapBehindTarget();

    GameObject& canvas = scene.createObject("RCCCanvas");
    canvas.setLayer(layers::UI);
    canvas.addComponent<Canvas>();
    auto& controls = buildGameDrivingControls(scene, canvas).getComponent<DrivingControlsPanel>()->car;
    controls = player.getComponent<VehicleController>();
    buildReadout(scene, canvas, *player.getComponent<VehicleController>());
    canvas.addComponent<MouseLock>();  // out of sight while the keys or a pad drive
    auto& keys = canvas.addComponent<SandboxKeys>();
    keys.car = player.getComponent<VehicleController>();
    keys.camera = &camera;
}

}  // namespace tv
