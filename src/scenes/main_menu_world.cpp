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
#include "presentation/GarageOrbitCamera.hpp"
#include "presentation/RoadPieceData.hpp"
#include "scenes/garage_turntable.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/scene_props.hpp"

namespace tv::menu {
namespace {

// The showroom stands far from the road so that neither camera sees the other's world.
constexpr glm::vec3 kShowroom{1000, 0, 0};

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

// Wind turbines on the far side of the town, their rotors turning out of step.
void windFarm(Scene& s, GameObject& road) {
    for (const glm::vec3& at :
         {glm::vec3(-70, 0, 250), glm::vec3(-105, 0, 285), glm::vec3(-40, 0, 320), glm::vec3(-140, 0, 330)})
        windTurbine(s, road, at);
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
            meshProp(s, road, "Grass", primitives::groundTile(), {x, -0.02f, z}, {2, 1, 2},
                     {0.32f, 0.42f, 0.26f, 1});
    for (float z = -40; z < 400; z += 20)
        meshProp(s, road, "RoadPiece", propMesh(PropMesh::Road), {0, 0, z}).addComponent<RoadPieceData>();
    for (float z = -40; z < 400; z += 26) {
        meshProp(s, road, "Tree", propMesh(PropMesh::Tree), {-13, 0, z + 5}, glm::vec3(1.2f));
        meshProp(s, road, "Tree", propMesh(PropMesh::Tree), {14, 0, z + 18}, glm::vec3(1.4f));
    }
    for (float z = 30; z < 400; z += 60) {
        meshProp(s, road, "Building", propMesh(PropMesh::Building), {-46, 0, z}, {1.4f, 1.2f, 1.2f},
                 {0.62f, 0.58f, 0.60f, 1});
        meshProp(s, road, "Building", propMesh(PropMesh::Building), {40, 0, z + 30}, {1.2f, 1.6f, 1.0f},
                 {0.55f, 0.56f, 0.62f, 1});
    }
    parkCars(build, road);
    windFarm(s, road);
    // A lit sign at the roadside, turning round and round: amber one side, teal the other.
    turningSign(s, road, {-9.5f, 0, 29}, 45, {1.0f, 0.66f, 0.14f, 1}, {0.12f, 0.66f, 0.7f, 1});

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
    meshProp(s, room, "Floor", primitives::cylinder(), o + glm::vec3(0, -0.1f, 0), {70, 0.2f, 70},
             {0.16f, 0.17f, 0.2f, 1});
    meshProp(s, room, "StandRim", primitives::cylinder(), o + glm::vec3(0, 0.14f, 0), {7.9f, 0.28f, 7.9f},
             {0.9f, 0.55f, 0.14f, 1}, 0, 0.6f);
    meshProp(s, room, "Stand", primitives::cylinder(), o + glm::vec3(0, 0.2f, 0), {7.6f, 0.4f, 7.6f},
             {0.62f, 0.64f, 0.68f, 1});
    // A curved wall of panels behind the stand, each with a lamp strip.
    for (int i = -5; i <= 5; ++i) {
        const float a = glm::radians(static_cast<float>(i) * 14.0f);
        const glm::vec3 at = o + glm::vec3(std::sin(a) * 17, 0, std::cos(a) * 17);
        const float heading = static_cast<float>(i) * 14.0f;
        meshProp(s, room, "WallPanel", primitives::cube(), at + glm::vec3(0, 4, 0), {4.2f, 8, 0.4f},
                 {0.22f, 0.24f, 0.3f, 1}, heading);
        meshProp(s, room, "Lamp", primitives::cube(),
                 at + glm::vec3(0, 6.6f, 0) - glm::vec3(std::sin(a), 0, std::cos(a)) * 0.3f,
                 {3.4f, 0.18f, 0.1f}, {0.9f, 0.95f, 1.0f, 1}, heading, 1);
    }

    GameObject& stand = s.createObject("CarStand", &room);
    stand.transform().setPosition(o + glm::vec3(0, 0.4f, 0));
    stand.transform().setEulerAngles({0, 215, 0});
    build.menu.spawnpostion = &stand;
    auto& turntable = room.addComponent<GarageTurntable>();
    turntable.menu = &build.menu;
    turntable.stand = &stand;

    GameObject& camera = studioCamera(s, "GarageCamera", nullptr, {0.07f, 0.08f, 0.11f}, {38, 20, 0});
    camera.transform().setPosition(o + glm::vec3(0, 2.3f, -7.4f));
    camera.transform().setEulerAngles({11, 0, 0});
    // The player swings it round the stand by dragging; it opens on the view set here, which
    // looks 11 degrees down at a point 0.46 above the stand.
    auto& orbit = camera.addComponent<GarageOrbitCamera>();
    orbit.target = &stand;
    orbit.lookHeight = 0.46f;
    orbit.minPitch = 4;
    orbit.maxPitch = 40;
    camera.setActive(false);
    build.menu.GarageCamera = &camera;
}

}  // namespace tv::menu
