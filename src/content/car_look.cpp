#include "content/car_look.hpp"

#include <array>

#include "platform/core/game_object.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "content/control_scheme_from_settings.hpp"
#include "content/prop_meshes.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/wheel_visual.hpp"

namespace tv {
namespace {

struct BodyLook {
    PropMesh mesh;
    glm::vec3 meshSize;  ///< the mesh's own extent, to scale it onto the car's colliders
};

const BodyLook& bodyLookFor(const std::string& make) {
    // The meshes' sizes come from the builder once; every copy of a car only scales.
    static const std::array<BodyLook, 5> looks = [] {
        auto measured = [](PropMesh kind) { return BodyLook{kind, buildPropMesh(kind).bounds.size()}; };
        return std::array<BodyLook, 5>{measured(PropMesh::CarHatch), measured(PropMesh::CarSedan),
                                       measured(PropMesh::CarSports), measured(PropMesh::CarVan),
                                       measured(PropMesh::Truck)};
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

void addBody(GameObject& car, const CarSpec& model) {
    const BodyLook& look = bodyLookFor(model.name);
    GameObject& body = car.scene().createObject("BodyMesh", &car);
    // The collider boxes give the length and width; the height covers body and cabin.
    const glm::vec3 target(model.bodySize.x, model.bodySize.y + model.cabinSize.y, model.bodySize.z);
    body.transform().setLocalScale(target / glm::max(look.meshSize, glm::vec3(0.01f)));
    body.transform().setLocalPosition({0, 0.05f, 0});
    auto& renderer = body.addComponent<MeshRenderer>(propMesh(look.mesh));
    renderer.material().color = model.paint;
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
    addBody(car, model);
    addWheels(car, model);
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
