#include "scenes/lineup_hall.hpp"

#include <cmath>

#include "platform/core/material.hpp"
#include "platform/core/math.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "presentation/CarRotate.hpp"
#include "presentation/Chk_distance.hpp"
#include "presentation/Rotate.hpp"
#include "presentation/RotationDisco.hpp"
#include "presentation/SetScrollSpeed.hpp"
#include "presentation/ShowroomOrbitCamera.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/scene_props.hpp"

namespace tv {
namespace {

// The row: the first car this far along the hall from the rig's start (the showroom keeps the
// car on show that far ahead of where the rig began), the rest at this spacing.
constexpr float kFirstCar = 50;
constexpr float kSpacing = 9;

// A lit band along the floor behind the cars, its stripes running on the shader's clock
// toward the next car. The ground tile is turned so that its texture's u runs along the row.
void runway(Scene& s, GameObject& hall, const glm::vec3& origin, float length) {
    GameObject& band =
        meshProp(s, hall, "Runway", primitives::groundTile(), origin + glm::vec3(3.6f, 0.02f, length * 0.5f),
                 {length / 50, 1, 0.8f / 50}, {0.95f, 0.62f, 0.16f, 1}, 270, 0.8f);
    band.getComponent<MeshRenderer>()->material().texture = "stripes";
    auto& clock = band.addComponent<SetScrollSpeed>();
    clock.speed = 0.6f;
    clock.flipDirection = true;
}

// A ring of coloured lamps over the car on show, turning; it rides on the rig.
void discoRing(Scene& s, GameObject& rig) {
    GameObject& ring = s.createObject("DiscoLights", &rig);
    ring.transform().setLocalPosition({0, 3.3f, kFirstCar});
    ring.addComponent<RotationDisco>();
    ring.addComponent<Rotate>().speed = {0, 36, 0};
    const glm::vec4 colours[] = {{1, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.8f, 0.2f, 1},
                                 {0.5f, 1, 0.5f, 1}, {0.9f, 0.4f, 1, 1}, {1, 1, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.0f * static_cast<float>(i));
        GameObject& lamp = s.createObject("Lamp", &ring);
        lamp.transform().setLocalPosition({std::sin(a) * 2.3f, 0, std::cos(a) * 2.3f});
        lamp.transform().setLocalScale(glm::vec3(0.35f));
        Material& look = lamp.addComponent<MeshRenderer>(primitives::sphere()).material();
        look.color = colours[i];
        look.setFloat("_Emission", 1);
    }
}

}  // namespace

LineupHall buildLineupHall(Scene& s, const glm::vec3& origin, const std::vector<Prefab>& cars) {
    const float length = kFirstCar + kSpacing * static_cast<float>(cars.size()) + 20;
    GameObject& hall = s.createObject("LineupHall");
    meshProp(s, hall, "Floor", primitives::cube(), origin + glm::vec3(0, -0.1f, length * 0.5f),
             {40, 0.2f, length}, {0.13f, 0.14f, 0.17f, 1});
    meshProp(s, hall, "BackWall", primitives::cube(), origin + glm::vec3(7, 4, length * 0.5f),
             {0.4f, 8, length}, {0.2f, 0.22f, 0.28f, 1});
    meshProp(s, hall, "WallLight", primitives::cube(), origin + glm::vec3(6.7f, 6.4f, length * 0.5f),
             {0.1f, 0.2f, length}, {0.9f, 0.95f, 1, 1}, 0, 1);
    runway(s, hall, origin, length);

    auto& row = hall.addComponent<CarRotate>();
    row.rotateSpeed = 16;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const glm::vec3 at = origin + glm::vec3(0, 0.25f, kFirstCar + kSpacing * static_cast<float>(i));
        meshProp(s, hall, "Plinth", primitives::cylinder(), at - glm::vec3(0, 0.25f, 0), {5.2f, 0.5f, 5.2f},
                 {0.45f, 0.47f, 0.52f, 1});
        // Side-on to the camera's side of the hall, as the showroom stands the cars it is not showing.
        if (GameObject* car = s.instantiate(cars[i], at, eulerToQuat({0, 270, 0}), &hall))
            row.cars.push_back(car);
    }

    // The rig starts where it frames the first car; the showroom glides it along the row.
    GameObject& rig = s.createObject("LineupRig");
    rig.transform().setPosition(origin);
    rig.addComponent<Chk_distance>();
    row.root = &rig;
    discoRing(s, rig);
    GameObject& camera = studioCamera(s, "ShowroomCamera", &rig, {0.05f, 0.06f, 0.09f}, {40, 60, 0});
    camera.transform().setLocalPosition({-6.6f, 2.7f, kFirstCar - 3.2f});
    auto& orbit = camera.addComponent<ShowroomOrbitCamera>();
    orbit.showroom = &row;
    orbit.pivot = {0, 0.8f, kFirstCar};
    camera.setActive(false);
    return {row, rig, camera};
}

LineupArrows buildLineupControls(Scene& s, GameObject& screen, CarRotate& row) {
    using namespace menu;
    // The car's number along the bottom, as the showroom names it.
    GameObject& plate = card(s, screen, "NamePlate", {0.5f, 0}, {0, 70}, {360, 76}, kShade);
    row.CarNameUI = &text(s, plate, "CarName", "Vehcile 1", {0.5f, 0.5f}, {0, 0}, {340, 64}, 40, kAmber);
    text(s, screen, "Hint", "Drag to look around", {0.5f, 0}, {0, 132}, {500, 34}, 22, kMuted);

    // The row runs to the left on screen: Left steps to the next car, Right back.
    Button& left = roundButton(s, screen, "LeftButton", "arrow_left", "", {0, 0.5f}, {70, 0}, 92, kCardLight);
    left.addBinding(row, "Left");
    Button& right =
        roundButton(s, screen, "RightButton", "arrow_right", "", {1, 0.5f}, {-70, 0}, 92, kCardLight);
    right.addBinding(row, "Right");

    slideIn(plate, SlideType::FromBottom, slide::kSteady);
    slideIn(left.gameObject(), SlideType::FromLeft, slide::kSteady);
    slideIn(right.gameObject(), SlideType::FromRight, slide::kSteady);
    return {left, right};
}

}  // namespace tv
