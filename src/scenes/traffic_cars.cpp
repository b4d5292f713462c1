#include "scenes/traffic_cars.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/car_look.hpp"
#include "content/game_layers.hpp"
#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/car_template.hpp"
#include "state/tags.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficAIWheelScript.hpp"
#include "traffic/TrafficController.hpp"
#include "traffic/TrafiicDestroy.hpp"

namespace tv {
namespace {

constexpr std::array<glm::vec4, 10> kPaints{{
    {0.92f, 0.92f, 0.90f, 1},  // white
    {0.08f, 0.08f, 0.09f, 1},  // black
    {0.60f, 0.62f, 0.65f, 1},  // silver
    {0.72f, 0.08f, 0.07f, 1},  // red
    {0.10f, 0.24f, 0.58f, 1},  // blue
    {0.95f, 0.72f, 0.10f, 1},  // taxi yellow
    {0.12f, 0.42f, 0.22f, 1},  // green
    {0.38f, 0.40f, 0.44f, 1},  // graphite
    {0.55f, 0.20f, 0.05f, 1},  // copper
    {0.45f, 0.70f, 0.85f, 1},  // sky blue
}};

// Wheel mesh at its default size, which every drawn wheel scales from.
constexpr float kWheelMeshRadius = 0.33f;

/// One material per paint and mesh kind, shared by every car that wears it (so they draw
/// together).
MaterialPtr paintMaterial(const glm::vec4& paint) {
    static std::vector<std::pair<glm::vec4, MaterialPtr>> made;
    for (const auto& [colour, material] : made)
        if (colour == paint)
            return material;
    auto material = std::make_shared<Material>("traffic_paint");
    material->color = paint;
    made.emplace_back(paint, material);
    return material;
}

struct BodyShape {
    PropMesh mesh;
    VehicleLayout layout;
    float mass;  ///< kilograms, for the few seconds a traffic car carries a rigid body
};

BodyShape shapeOf(TrafficBody body) {
    switch (body) {
        case TrafficBody::Hatch:
            return {PropMesh::CarHatch, carLayout(CarShape::Hatch), 1050};
        case TrafficBody::Sedan:
            return {PropMesh::CarSedan, carLayout(CarShape::Sedan), 1350};
        case TrafficBody::Sports:
            return {PropMesh::CarSports, carLayout(CarShape::Sports), 1300};
        case TrafficBody::Van:
            return {PropMesh::CarVan, carLayout(CarShape::Van), 1900};
        case TrafficBody::Truck:
            return {PropMesh::Truck, truckLayout(), 9000};
    }
    return shapeOf(TrafficBody::Sedan);
}

/// A drawn wheel under `pivot`: the pivot turns, the mesh faces outwards on either side.
void addWheelMesh(GameObject& pivot, float radius, bool left) {
    GameObject& mesh = pivot.scene().createObject("WheelMesh", &pivot);
    mesh.transform().setLocalScale(glm::vec3(radius / kWheelMeshRadius));
    if (left)
        mesh.transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    mesh.addComponent<MeshRenderer>(propMesh(PropMesh::Wheel));
}

void buildTrafficCar(GameObject& root, TrafficBody body, const glm::vec4& paint) {
    Scene& scene = root.scene();
    const BodyShape shape = shapeOf(body);
    const glm::vec3 size = shape.layout.size;
    root.setTag(tags::Traffic);
    root.setLayer(gameLayers::Traffic);
    // The box stands 0.05 clear of the road and holds the origin, kTrafficRideHeight up.
    const float floor = 0.05f - kTrafficRideHeight;
    root.addComponent<BoxCollider>(glm::vec3(size.x, size.y - 0.05f, size.z),
                                   glm::vec3(0, floor + (size.y - 0.05f) * 0.5f, 0));
    root.addComponent<Rigidbody>(shape.mass).setAngularDrag(0.5f);

    GameObject& look = scene.createObject("Body", &root);
    look.transform().setLocalPosition({0, -kTrafficRideHeight, 0});
    look.addComponent<MeshRenderer>(propMesh(shape.mesh), paintMaterial(paint));

    auto& driver = root.addComponent<TrafficController>();
    driver.AITrafficTag = tags::Traffic;
    // The driver spins four wheels: a lorry shows its front and rearmost axles.
    const std::array<int, 4> shown{0, 1, shape.layout.wheelCount - 2, shape.layout.wheelCount - 1};
    for (int i : shown) {
        GameObject& pivot = scene.createObject("Wheel" + std::to_string(i), &root);
        const glm::vec3 at = shape.layout.wheels[static_cast<std::size_t>(i)];
        pivot.transform().setLocalPosition(at - glm::vec3(0, kTrafficRideHeight, 0));
        addWheelMesh(pivot, shape.layout.wheelRadius, at.x < 0);
        driver.Wheel.emplace_back(&pivot);
    }
    root.addComponent<TrafiicDestroy>();
}

/// Two lamps at the front that glow when shown.
GameObject& addHeadlightFlash(GameObject& car, const CarSpec& model) {
    GameObject& flash = car.scene().createObject("HeadLightFlASH", &car);
    static const MaterialPtr glow = [] {
        auto m = std::make_shared<Material>("headlight_flash");
        m->color = {1, 0.97f, 0.82f, 1};
        m->setFloat("_Emission", 1);
        return m;
    }();
    for (float side : {-1.0f, 1.0f}) {
        GameObject& lamp = car.scene().createObject("Lamp", &flash);
        lamp.transform().setLocalPosition({side * model.bodySize.x * 0.34f, 0.05f + model.bodySize.y * 0.6f,
                                           model.bodySize.z * 0.5f + 0.05f});
        lamp.transform().setLocalScale({0.6f, 0.32f, 0.16f});
        lamp.addComponent<MeshRenderer>(primitives::sphere(), glow);
    }
    flash.setActive(false);
    return flash;
}

/// Drawn wheels that follow each wheel collider, lifted to where the springs hold the car.
void addComputerWheels(GameObject& car, const CarSpec& model) {
    // Sitting still, each spring carries a quarter of the car: mass × g / 4 over mass × 30 per unit.
    const float sag = 9.81f / (4 * 30.0f);
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        GameObject* collider = car.findChild(name);
        if (!collider)
            continue;
        GameObject& drawn = car.scene().createObject("WheelTurn", collider);
        drawn.transform().setLocalPosition({0, sag, 0});
        drawn.addComponent<TrafficAIWheelScript>().mywheelCollider = collider->getComponent<WheelCollider>();
        addWheelMesh(drawn, model.wheelRadius, collider->transform().localPosition().x < 0);
    }
}

template <class Driver>
Driver& addDriver(GameObject& car, const CarSpec& model) {
    auto& d = car.addComponent<Driver>();
    auto wheel = [&car](const char* name) { return car.findChild(name)->getComponent<WheelCollider>(); };
    d.wheelFL = wheel("WheelFL");
    d.wheelFR = wheel("WheelFR");
    d.wheelRL = wheel("WheelRL");
    d.wheelRR = wheel("WheelRR");
    d.maxSteer = 28;
    d.distFrompath = 7;
    d.topSpeed = 30;
    d.decellerationSpeed = model.mass * 3.0f;
    d.decellerationSpeed2 = model.mass * 0.4f;
    // Sensors from just ahead of the bumper at bonnet height, the outer ones at the car's edges.
    d.sensorPlace = 0.45f;
    d.sensorLength = 9;
    d.frontSensorstartpoint = model.bodySize.z * 0.5f + 0.3f;
    d.frontSensorSideDist = model.bodySize.x * 0.45f;
    d.HornSound = "horn";
    d.HeadLightFlASH = &addHeadlightFlash(car, model);
    return d;
}

}  // namespace

std::span<const glm::vec4> trafficPaints() {
    return kPaints;
}

Prefab trafficCarPrefab(TrafficBody body, const glm::vec4& paint) {
    return {"TrafficCar", [body, paint](GameObject& root) { buildTrafficCar(root, body, paint); }};
}

Prefab computerCarPrefab(const CarSpec& model, ComputerDriverKind driver) {
    Prefab chassis = carChassisPrefab(model);
    return {chassis.name, [chassis, model, driver](GameObject& root) {
                chassis.build(root);
                dressCarBody(root, model);
                addComputerWheels(root, model);
                root.addComponent<AudioSource>().playOnAwake = false;
                if (driver == ComputerDriverKind::Rival) {
                    addDriver<AICarStraightScript>(root, model).centerOfmass = {0, 0.05f, 0.1f};
                } else {
                    root.setTag(tags::Traffic);
                    GameObject& com = root.scene().createObject("COM", &root);
                    com.transform().setLocalPosition({0, 0.05f, 0.1f});
                    addDriver<AICarScript>(root, model).COM = &com;
                }
            }};
}

}  // namespace tv
