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
    glm::vec3 meshSize;  ///< the mesh's own extent, to scale it onto the car's colliders
    CabinLayout cabin;   ///< the driver's place in the mesh
    float wheelCentre;   ///< height of the mesh's wheel centres
};

const BodyLook& bodyLookFor(const std::string& make) {
    // The meshes' sizes come from the builder once; every copy of a car only scales.
    static const std::array<BodyLook, 5> looks = [] {
        auto measured = [](PropMesh kind, const VehicleLayout& layout) {
            return BodyLook{kind, buildPropMesh(kind).bounds.size(), layout.cabin, layout.wheels[0].y};
        };
        return std::array<BodyLook, 5>{measured(PropMesh::CarHatch, carLayout(CarShape::Hatch)),
                                       measured(PropMesh::CarSedan, carLayout(CarShape::Sedan)),
                                       measured(PropMesh::CarSports, carLayout(CarShape::Sports)),
                                       measured(PropMesh::CarVan, carLayout(CarShape::Van)),
                                       measured(PropMesh::Truck, truckLayout())};
    }();
    if (make == "Hatch")
        return looks[0];
    if (make == "Coupe" || make == "Super")
        return looks[2];
    if (make == "Truck")
        return looks[4];
    if (make == "Van")
        return looks[3];
    return looks[1];
}

// Adds the painted body; returns where its cabin is, in the car's own space.
CabinLayout addBody(GameObject& car, const CarSpec& model) {
    const BodyLook& look = bodyLookFor(model.name);
    GameObject& body = car.scene().createObject("BodyMesh", &car);
    // The collider boxes give the length and width; the height covers body and cabin.
    const glm::vec3 target(model.bodySize.x, model.bodySize.y + model.cabinSize.y, model.bodySize.z);
    const glm::vec3 scale = target / glm::max(look.meshSize, glm::vec3(0.01f));
    // The mesh's wheel arches over the car's wheels: their centres are at the car's origin with
    // the springs let out, and sit about this much higher with the car's weight on them.
    constexpr float kSpringSag = 0.15f;
    const float lift = kSpringSag - look.wheelCentre * scale.y;
    body.transform().setLocalScale(scale);
    body.transform().setLocalPosition({0, lift, 0});
    auto& renderer = body.addComponent<MeshRenderer>(propMesh(look.mesh));
    renderer.material().color = model.paint;
    const CabinLayout& c = look.cabin;
    return {lift + c.belt * scale.y,   lift + c.glassTop * scale.y, c.windscreenFoot * scale.z,
            c.windscreenTop * scale.z, c.roofRear * scale.z,        c.halfWidth * scale.x};
}

void addWheels(GameObject& car, const CarSpec& model) {
    static const float meshRadius = buildPropMesh(PropMesh::Wheel).bounds.size().y * 0.5f;
    std::vector<WheelCollider*> wheels;
    car.getComponentsInChildren(wheels, true);
    for (WheelCollider* wheel : wheels) {
        GameObject& visual = car.scene().createObject("WheelMesh", &wheel->gameObject());
        visual.transform().setLocalScale(glm::vec3(model.wheelRadius / meshRadius));
        visual.addComponent<MeshRenderer>(propMesh(PropMesh::Wheel));
        const bool left = wheel->gameObject().transform().localPosition().x < 0;
        visual.addComponent<WheelVisual>(wheel, left);
    }
}

}  // namespace

void dressCar(GameObject& car, const CarSpec& model) {
    const CabinLayout cabin = addBody(car, model);
    addWheels(car, model);
    addCockpit(car, cabin);
}

void dressCarBody(GameObject& car, const CarSpec& model) {
    addBody(car, model);
}

Prefab dressedCarPrefab(const CarSpec& model) {
    Prefab driving = carPrefab(model);
    return {driving.name, [driving, model](GameObject& root) {
                driving.build(root);
                dressCar(root, model);
                // Every car takes the player's stored steering scheme when it starts.
                root.addComponent<ControlSchemeFromSettings>();
            }};
}

}  // namespace tv
