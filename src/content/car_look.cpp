#include "content/car_look.hpp"

#include <array>

#include "content/car_cockpit.hpp"
#include "content/control_scheme_from_settings.hpp"
#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/wheel_visual.hpp"

namespace tv {
namespace {

struct BodyLook {
    PropMesh mesh;
    glm::vec3 meshSize;    ///< the mesh's own extent, to scale it onto the car's colliders
    VehicleLayout layout;  ///< its wheels and cabin, in the mesh's own space
};

// Which body each make wears; a make not listed wears the saloon's.
constexpr struct {
    std::string_view make;
    PropMesh body;
} kBodies[] = {{"Hatch", PropMesh::CarHatch},   {"Sedan", PropMesh::CarSedan},
               {"Coupe", PropMesh::CarSports},  {"Van", PropMesh::CarVan},
               {"Pickup", PropMesh::CarPickup}, {"Suv", PropMesh::CarSuv},
               {"Muscle", PropMesh::CarMuscle}, {"Roadster", PropMesh::CarRoadster},
               {"Super", PropMesh::CarWedge},   {"Truck", PropMesh::Truck}};

PropMesh bodyMeshFor(std::string_view make) {
    for (const auto& entry : kBodies)
        if (entry.make == make)
            return entry.body;
    return PropMesh::CarSedan;
}

const BodyLook& bodyLookFor(const std::string& make) {
    // The meshes' sizes come from the builder once per body; every copy of a car only scales.
    static const std::array<BodyLook, kPropMeshCount> looks = [] {
        std::array<BodyLook, kPropMeshCount> measured{};
        for (const auto& entry : kBodies) {
            const std::optional<CarShape> shape = carShapeOf(entry.body);
            measured[static_cast<std::size_t>(entry.body)] = {entry.body,
                                                              buildPropMesh(entry.body).bounds.size(),
                                                              shape ? carLayout(*shape) : truckLayout()};
        }
        return measured;
    }();
    return looks[static_cast<std::size_t>(bodyMeshFor(make))];
}

void paintBody(MeshRenderer& renderer, const CarSpec& model, const MaterialPtr& paint) {
    if (paint)
        renderer.setSharedMaterial(paint);
    else
        renderer.material().color = model.paint;
}

// Adds the painted body, on the car's own material or, given one, on a material shared with
// every other car of the same number (the garage's paint); returns where its cabin is, in the
// car's own space.
CabinLayout addBody(GameObject& car, const CarSpec& model, const MaterialPtr& paint) {
    const BodyLook& look = bodyLookFor(model.name);
    GameObject& body = car.scene().createObject("BodyMesh", &car);
    // The collider boxes give the length and width; the height covers body and cabin.
    const glm::vec3 target(model.bodySize.x, model.bodySize.y + model.cabinSize.y, model.bodySize.z);
    const glm::vec3 scale = target / glm::max(look.meshSize, glm::vec3(0.01f));
    // The mesh's wheel arches over the car's wheels: their centres are at the car's origin with
    // the springs let out, and sit about this much higher with the car's weight on them.
    constexpr float kSpringSag = 0.15f;
    const float lift = kSpringSag - look.layout.wheels[0].y * scale.y;
    body.transform().setLocalScale(scale);
    body.transform().setLocalPosition({0, lift, 0});
    paintBody(body.addComponent<MeshRenderer>(propMesh(look.mesh)), model, paint);
    const CabinLayout& c = look.layout.cabin;
    return {lift + c.belt * scale.y,   lift + c.glassTop * scale.y, c.windscreenFoot * scale.z,
            c.windscreenTop * scale.z, c.roofRear * scale.z,        c.halfWidth * scale.x};
}

float wheelMeshRadius() {
    static const float radius = buildPropMesh(PropMesh::Wheel).bounds.size().y * 0.5f;
    return radius;
}

void addWheels(GameObject& car, const CarSpec& model) {
    std::vector<WheelCollider*> wheels;
    car.getComponentsInChildren(wheels, true);
    for (WheelCollider* wheel : wheels) {
        GameObject& visual = car.scene().createObject("WheelMesh", &wheel->gameObject());
        visual.transform().setLocalScale(glm::vec3(model.wheelRadius / wheelMeshRadius()));
        visual.addComponent<MeshRenderer>(propMesh(PropMesh::Wheel));
        const bool left = wheel->gameObject().transform().localPosition().x < 0;
        visual.addComponent<WheelVisual>(wheel, left);
    }
}

void dress(GameObject& car, const CarSpec& model, const MaterialPtr& paint) {
    const CabinLayout cabin = addBody(car, model, paint);
    addWheels(car, model);
    addCockpit(car, cabin);
}

Prefab dressed(const CarSpec& model, MaterialPtr paint) {
    Prefab driving = carPrefab(model);
    return {driving.name, [driving, model, paint](GameObject& root) {
                driving.build(root);
                dress(root, model, paint);
                // Every car takes the player's stored steering scheme when it starts.
                root.addComponent<ControlSchemeFromSettings>();
            }};
}

}  // namespace

void dressCar(GameObject& car, const CarSpec& model) {
    dress(car, model, nullptr);
}

void dressCarBody(GameObject& car, const CarSpec& model) {
    addBody(car, model, nullptr);
}

Prefab dressedCarPrefab(const CarSpec& model) {
    return dressed(model, nullptr);
}

Prefab dressedCarPrefab(const CarSpec& model, MaterialPtr paint) {
    return dressed(model, std::move(paint));
}

Prefab showroomCarPrefab(const CarSpec& model, MaterialPtr paint) {
    return {model.name, [model, paint](GameObject& root) {
                // The body at its own size, standing on the origin, with the wheels where its own
                // wheel wells are.
                const BodyLook& look = bodyLookFor(model.name);
                GameObject& body = root.scene().createObject("BodyMesh", &root);
                paintBody(body.addComponent<MeshRenderer>(propMesh(look.mesh)), model, paint);
                for (int i = 0; i < look.layout.wheelCount; ++i) {
                    const glm::vec3& at = look.layout.wheels[static_cast<std::size_t>(i)];
                    GameObject& hub = root.scene().createObject("Wheel", &root);
                    hub.transform().setLocalPosition(at);
                    GameObject& wheel = root.scene().createObject("WheelMesh", &hub);
                    wheel.transform().setLocalScale(glm::vec3(look.layout.wheelRadius / wheelMeshRadius()));
                    if (at.x < 0)  // the left wheels turn round, so their spokes face out
                        wheel.transform().setLocalEulerAngles({0, 180, 0});
                    wheel.addComponent<MeshRenderer>(propMesh(PropMesh::Wheel));
                }
            }};
}

}  // namespace tv
