#include "platform/vehicle/car_template.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/vehicle/camera_mount.hpp"

namespace tv {
namespace {

constexpr float kGravity = 9.81f;  // metres per second²
// The body sits clear of the ground: wheel centres at the root's height.
constexpr float kBodyFloor = 0.05f;
// The cabin sits a little behind the middle of the body, scene units along z.
constexpr float kCabinCentre = -0.2f;

void addWheel(GameObject& root, const char* name, const glm::vec3& at, const CarSpec& model) {
    GameObject& w = root.scene().createObject(name, &root);
    w.transform().setLocalPosition(at);
    auto& wheel = w.addComponent<WheelCollider>(model.wheelRadius, 0.18f);
    // Springs scaled to the car so that heavy and light cars sit alike on their wheels.
    wheel.spring = model.mass * 30.0f;
    wheel.damper = model.mass * 3.2f;
    wheel.grip = model.grip;
}

void buildChassis(GameObject& root, const CarSpec& model) {
    Scene& scene = root.scene();
    const float floor = kBodyFloor;
    GameObject& body = scene.createObject("Body", &root);
    body.addComponent<BoxCollider>(model.bodySize, glm::vec3(0, floor + model.bodySize.y * 0.5f, 0));
    GameObject& cabin = scene.createObject("Cabin", &root);
    cabin.addComponent<BoxCollider>(
        model.cabinSize, glm::vec3(0, floor + model.bodySize.y + model.cabinSize.y * 0.5f, kCabinCentre));

    const float x = model.track * 0.5f, z = model.wheelBase * 0.5f;
    addWheel(root, "WheelFL", {-x, 0, z}, model);
    addWheel(root, "WheelFR", {x, 0, z}, model);
    addWheel(root, "WheelRL", {-x, 0, -z}, model);
    addWheel(root, "WheelRR", {x, 0, -z}, model);

    auto& rb = root.addComponent<Rigidbody>(model.mass);
    // Low and a little forward of centre, so the car neither rolls over nor spins easily.
    rb.setCenterOfMass({0, 0.05f, 0.1f});
    rb.setAngularDrag(0.5f);
}

}  // namespace

Prefab carChassisPrefab(const CarSpec& model) {
    return {model.name, [model](GameObject& root) { buildChassis(root, model); }};
}

Prefab carPrefab(const CarSpec& model) {
    return {model.name, [model](GameObject& root) {
                Scene& scene = root.scene();
                buildChassis(root, model);
                const float floor = kBodyFloor;
                const float z = model.wheelBase * 0.5f;
                // The driver's eyes: in the left seat, about a metre behind the windscreen's foot,
                // looking a little down over the bonnet. (A drawn body moves them to its own cabin.)
                GameObject& cockpit = scene.createObject("CockpitMount", &root);
                const float cabinFront = kCabinCentre + model.cabinSize.z * 0.5f;
                cockpit.transform().setLocalPosition({-model.cabinSize.x * 0.23f,
                                                      floor + model.bodySize.y + model.cabinSize.y * 0.55f,
                                                      cabinFront - 1.1f});
                cockpit.transform().setLocalEulerAngles({3, 0, 0});
                cockpit.addComponent<CameraMount>(CameraMountKind::Cockpit, 65.0f);
                // Low beside the right flank behind the front wheel, turned a little in: the wheel at
                // the edge of the picture and the road ahead.
                GameObject& wheelView = scene.createObject("WheelViewMount", &root);
                wheelView.transform().setLocalPosition({model.bodySize.x * 0.5f + 0.8f, 0.05f, z - 1.2f});
                wheelView.transform().setLocalEulerAngles({0, -4, 0});
                wheelView.addComponent<CameraMount>(CameraMountKind::WheelView, 70.0f);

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
