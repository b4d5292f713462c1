#include "scenes/sandbox_scene.hpp"

#include <memory>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/driving_controls_panel.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {
namespace {

constexpr float kRoadWidth = 14;
constexpr float kRoadStart = -100;
constexpr float kRoadLength = 2400;
constexpr float kRampAt = 420;

std::function<void(GameObject&, std::string_view)>& lookBuilder() {
    static std::function<void(GameObject&, std::string_view)> builder;
    return builder;
}

void dress(GameObject& part) {
    if (const auto& builder = lookBuilder())
        builder(part, part.name());
}

GameObject& staticPart(Scene& scene, const char* name) {
    GameObject& o = scene.createObject(name);
    o.setLayer(layers::Ground);
    return o;
}

void buildGround(Scene& scene) {
    GameObject& ground = staticPart(scene, "Ground");
    ground.transform().setPosition({0, -0.5f, kRoadStart + kRoadLength * 0.5f});
    ground.addComponent<BoxCollider>(glm::vec3(800, 1, kRoadLength + 400));
    dress(ground);
}

void buildRoad(Scene& scene) {
    // A slightly raised strip, so the road is what the wheels meet along it.
    auto mesh = std::make_shared<TriangleMesh>();
    const float x = kRoadWidth * 0.5f, y = 0.02f, z0 = kRoadStart, z1 = kRoadStart + kRoadLength;
    mesh->vertices = {{-x, y, z0}, {x, y, z0}, {x, y, z1}, {-x, y, z1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject& road = staticPart(scene, "Road");
    road.addComponent<MeshCollider>(mesh);
    dress(road);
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
    dress(ramp);
}

void buildGate(Scene& scene) {
    GameObject& gate = scene.createObject("Gate");
    gate.setTag("SandboxGate");
    gate.transform().setPosition({0, 2, 150});
    gate.addComponent<BoxCollider>(glm::vec3(kRoadWidth, 4, 3), glm::vec3(0), true);
    dress(gate);
}

GameObject& buildCar(Scene& scene, const char* make, const glm::vec3& at, float heading,
                     const std::string& name) {
    const CarSpec* spec = findCarTemplate(make);
    GameObject* car = scene.instantiate(carPrefab(*spec), at, eulerToQuat({0, heading, 0}));
    car->setName(name);
    return *car;
}

}  // namespace

void setSandboxLookBuilder(std::function<void(GameObject&, std::string_view)> builder) {
    lookBuilder() = std::move(builder);
}

void buildSandboxScene(Scene& scene) {
    buildGround(scene);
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
    buildDrivingControls(scene, canvas);
}

}  // namespace tv
