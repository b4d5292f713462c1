#include "platform/vehicle/car_template.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/vehicle/camera_mount.hpp"

namespace tv {
namespace {

constexpr float kGravity = 9.81f;  // metres per second²

CarSpec make(std::string name, float mass, float torque, float topSpeed, float grip, glm::vec4 paint) {
    CarSpec s;
    s.name = std::move(name);
    s.mass = mass;
    s.engineTorque = torque;
    s.maxSpeed = topSpeed;
    s.grip = grip;
    s.paint = paint;
    return s;
}

void addWheel(GameObject& root, const char* name, const glm::vec3& at, const CarSpec& model) {
    GameObject& w = root.scene().createObject(name, &root);
    w.transform().setLocalPosition(at);
    auto& wheel = w.addComponent<WheelCollider>(model.wheelRadius, 0.18f);
    // Springs scaled to the car so that heavy and light cars sit alike on their wheels.
    wheel.spring = model.mass * 30.0f;
    wheel.damper = model.mass * 3.2f;
    wheel.grip = model.grip;
}

}  // namespace

const std::vector<CarSpec>& carTemplates() {
    static const std::vector<CarSpec> cars = [] {
        std::vector<CarSpec> list;
        list.push_back(make("Hatch", 1050, 1900, 150, 1.15f, {0.95f, 0.75f, 0.15f, 1}));
        list.push_back(make("Sedan", 1350, 2600, 175, 1.2f, {0.15f, 0.35f, 0.8f, 1}));
        list.push_back(make("Coupe", 1250, 3000, 200, 1.3f, {0.85f, 0.1f, 0.1f, 1}));
        list.push_back(make("Muscle", 1600, 4200, 215, 1.2f, {0.1f, 0.1f, 0.12f, 1}));
        CarSpec super = make("Super", 1400, 4600, 250, 1.45f, {0.2f, 0.8f, 0.3f, 1});
        super.bodySize = {1.95f, 0.6f, 4.4f};
        super.cabinSize = {1.5f, 0.45f, 1.8f};
        super.drive = DriveWheels::All;
        list.push_back(super);
        CarSpec truck = make("Truck", 3200, 6500, 140, 1.05f, {0.9f, 0.9f, 0.9f, 1});
        truck.bodySize = {2.2f, 1.4f, 6.0f};
        truck.cabinSize = {2.1f, 0.9f, 1.8f};
        truck.wheelRadius = 0.48f;
        truck.wheelBase = 3.8f;
        truck.track = 1.8f;
        list.push_back(truck);
        return list;
    }();
    return cars;
}

const CarSpec* findCarTemplate(const std::string& name) {
    for (const CarSpec& model : carTemplates())
        if (model.name == name)
            return &model;
    return nullptr;
}

Prefab carPrefab(const CarSpec& model) {
    return {
        model.name, [model](GameObject& root) {
            Scene& scene = root.scene();
            // The body sits clear of the ground: wheel centres at the root's height.
            const float floor = 0.05f;
            GameObject& body = scene.createObject("Body", &root);
            body.addComponent<BoxCollider>(model.bodySize, glm::vec3(0, floor + model.bodySize.y * 0.5f, 0));
            GameObject& cabin = scene.createObject("Cabin", &root);
            cabin.addComponent<BoxCollider>(
                model.cabinSize, glm::vec3(0, floor + model.bodySize.y + model.cabinSize.y * 0.5f, -0.2f));

            const float x = model.track * 0.5f, z = model.wheelBase * 0.5f;
            addWheel(root, "WheelFL", {-x, 0, z}, model);
            addWheel(root, "WheelFR", {x, 0, z}, model);
            addWheel(root, "WheelRL", {-x, 0, -z}, model);
            addWheel(root, "WheelRR", {x, 0, -z}, model);

            GameObject& cockpit = scene.createObject("CockpitMount", &root);
            cockpit.transform().setLocalPosition({-0.35f, floor + model.bodySize.y + 0.35f, 0.1f});
            cockpit.addComponent<CameraMount>(CameraMountKind::Cockpit);
            GameObject& wheelView = scene.createObject("WheelViewMount", &root);
            wheelView.transform().setLocalPosition({x + 0.35f, 0.3f, z - 0.9f});
            wheelView.addComponent<CameraMount>(CameraMountKind::WheelView);

            auto& rb = root.addComponent<Rigidbody>(model.mass);
            // Low and a little forward of centre, so the car neither rolls over nor spins easily.
            rb.setCenterOfMass({0, 0.05f, 0.1f});
            rb.setAngularDrag(0.5f);

            auto& car = root.addComponent<VehicleController>();
            car.engineTorque = model.engineTorque;
            car.maxSpeed = model.maxSpeed;
            car.driveWheels = model.drive;
            // Four brakes together stop the car at about 0.95 g (air drag and the road add a
            // little more), as a road car's do; the handbrake locks the rear wheels for a slide.
            car.brakeTorque = model.mass * kGravity * model.wheelRadius * 0.95f / 4.0f;
            car.handbrakeTorque = model.mass * 3.0f;
        }};
}

}  // namespace tv
