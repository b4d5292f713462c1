// The menu's 3D world: a highway at dusk behind the main screens, and, far off along x, the
// garage's showroom with its turning stand.
#include "content/garage_lineup.hpp"
#include "content/prop_meshes.hpp"
#include "content/sky_presets.hpp"
#include "frontend/MenuManagerScippt.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/garage_turntable.hpp"
#include "scenes/main_menu_parts.hpp"

namespace tv::menu {
namespace {

// The showroom stands far from the road so that neither camera sees the other's world.
constexpr glm::vec3 kShowroom{1000, 0, 0};

GameObject& prop(Scene& scene, GameObject& parent, const char* name, MeshAsset mesh, const glm::vec3& at,
                 const glm::vec3& scale = glm::vec3(1), const glm::vec4& color = glm::vec4(1),
                 float heading = 0, float glow = 0) {
    GameObject& part = scene.createObject(name, &parent);
    part.transform().setPosition(at);
    part.transform().setLocalScale(scale);
    if (heading != 0)
        part.transform().setEulerAngles({0, heading, 0});
    Material& look = part.addComponent<MeshRenderer>(mesh).material();
    look.color = color;
    if (glow > 0)
        look.setFloat("_Emission", glow);
    return part;
}

// A few of the garage's own cars stand on the road, in the paint they have in this run.
void parkCars(MenuBuild& build, GameObject& road) {
    Engine& engine = build.scene.engine();
    const std::vector<Prefab> cars = garageShowroomPrefabs(engine);
    const struct {
        int car;
        glm::vec3 at;
        float heading;
    } parked[] = {
        {8, {1.6f, 0, 8}, 200}, {6, {-2.4f, 0, 13}, 170}, {4, {5.3f, 0, 24}, 185}, {1, {-5.3f, 0, 40}, 4}};
    for (const auto& p : parked) {
        const int car = std::min(p.car, static_cast<int>(cars.size()) - 1);
        if (car < 0)
            continue;
        if (GameObject* model = build.scene.instantiate(cars[static_cast<std::size_t>(car)], p.at,
                                                        eulerToQuat({0, p.heading, 0}), &road))
            model->setName("ParkedCar");
    }
}

}  // namespace

void buildMenuWorld(MenuBuild& build) {
    Scene& s = build.scene;
    s.look.skybox = makeSkyMaterial("sky_evening");
    s.look.fogColor = {0.62f, 0.52f, 0.50f};
    s.look.fogStart = 60;
    s.look.fogEnd = 420;

    GameObject& road = s.createObject("MenuRoad");
    for (float x = -300; x <= 300; x += 100)
        for (float z = -100; z <= 500; z += 100)
            prop(s, road, "Grass", primitives::groundTile(), {x, -0.02f, z}, {2, 1, 2},
                 {0.32f, 0.42f, 0.26f, 1});
    for (float z = -40; z < 400; z += 20)
        prop(s, road, "RoadPiece", propMesh(PropMesh::Road), {0, 0, z});
    for (float z = -40; z < 400; z += 26) {
        prop(s, road, "Tree", propMesh(PropMesh::Tree), {-13, 0, z + 5}, glm::vec3(1.2f));
        prop(s, road, "Tree", propMesh(PropMesh::Tree), {14, 0, z + 18}, glm::vec3(1.4f));
    }
    for (float z = 30; z < 400; z += 60) {
        prop(s, road, "Building", propMesh(PropMesh::Building), {-46, 0, z}, {1.4f, 1.2f, 1.2f},
             {0.62f, 0.58f, 0.60f, 1});
        prop(s, road, "Building", propMesh(PropMesh::Building), {40, 0, z + 30}, {1.2f, 1.6f, 1.0f},
             {0.55f, 0.56f, 0.62f, 1});
    }
    parkCars(build, road);

    GameObject& camera = s.createObject("MainCamera");
    camera.transform().setPosition({6.4f, 1.9f, -3.5f});
    camera.transform().setEulerAngles({4, 344, 0});
    camera.addComponent<Camera>().fieldOfView = 55;
    build.menu.MainCamera = &camera;
    // A low evening sun; it goes out with its camera, so the showroom keeps its own light.
    GameObject& sun = s.createObject("Sun", &camera);
    sun.transform().setEulerAngles({18, 120, 0});
    auto& light = sun.addComponent<Light>();
    light.color = {1.0f, 0.84f, 0.68f};
    light.ambient = {0.36f, 0.36f, 0.44f};
}

void buildShowroom(MenuBuild& build) {
    Scene& s = build.scene;
    GameObject& room = s.createObject("Showroom");
    const glm::vec3 o = kShowroom;
    prop(s, room, "Floor", primitives::cylinder(), o + glm::vec3(0, -0.1f, 0), {70, 0.2f, 70},
         {0.16f, 0.17f, 0.2f, 1});
    prop(s, room, "StandRim", primitives::cylinder(), o + glm::vec3(0, 0.14f, 0), {7.9f, 0.28f, 7.9f},
         {0.9f, 0.55f, 0.14f, 1}, 0, 0.6f);
    prop(s, room, "Stand", primitives::cylinder(), o + glm::vec3(0, 0.2f, 0), {7.6f, 0.4f, 7.6f},
         {0.62f, 0.64f, 0.68f, 1});
    // A curved wall of panels behind the stand, each with a lamp strip.
    for (int i = -5; i <= 5; ++i) {
        const float a = glm::radians(static_cast<float>(i) * 14.0f);
        const glm::vec3 at = o + glm::vec3(std::sin(a) * 17, 0, std::cos(a) * 17);
        const float heading = static_cast<float>(i) * 14.0f;
        prop(s, room, "WallPanel", primitives::cube(), at + glm::vec3(0, 4, 0), {4.2f, 8, 0.4f},
             {0.22f, 0.24f, 0.3f, 1}, heading);
        prop(s, room, "Lamp", primitives::cube(),
             at + glm::vec3(0, 6.6f, 0) - glm::vec3(std::sin(a), 0, std::cos(a)) * 0.3f, {3.4f, 0.18f, 0.1f},
             {0.9f, 0.95f, 1.0f, 1}, heading, 1);
    }

    GameObject& stand = s.createObject("CarStand", &room);
    stand.transform().setPosition(o + glm::vec3(0, 0.4f, 0));
    stand.transform().setEulerAngles({0, 215, 0});
    build.menu.spawnpostion = &stand;
    auto& turntable = room.addComponent<GarageTurntable>();
    turntable.menu = &build.menu;
    turntable.stand = &stand;

    GameObject& camera = s.createObject("GarageCamera");
    camera.transform().setPosition(o + glm::vec3(0, 2.3f, -7.4f));
    camera.transform().setEulerAngles({11, 0, 0});
    auto& view = camera.addComponent<Camera>();
    view.fieldOfView = 50;
    view.drawSky = false;
    view.background = {0.07f, 0.08f, 0.11f};
    // Studio light from over the camera's shoulder.
    GameObject& lamp = s.createObject("StudioLight", &camera);
    lamp.transform().setEulerAngles({38, 20, 0});
    auto& light = lamp.addComponent<Light>();
    light.color = {1.0f, 0.98f, 0.94f};
    light.intensity = 1.15f;
    light.ambient = {0.5f, 0.52f, 0.58f};
    camera.setActive(false);
    build.menu.GarageCamera = &camera;
}

}  // namespace tv::menu
