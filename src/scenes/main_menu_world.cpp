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
#include "presentation/RoateObject.hpp"
#include "presentation/Rotate.hpp"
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

// Wind turbines on the far side of the town, their rotors turning out of step.
void windFarm(Scene& s, GameObject& road) {
    const glm::vec3 sites[] = {{-70, 0, 250}, {-105, 0, 285}, {-40, 0, 320}, {-140, 0, 330}};
    for (const glm::vec3& at : sites) {
        prop(s, road, "TurbineTower", primitives::cylinder(), at + glm::vec3(0, 22, 0), {1.6f, 44, 1.6f},
             {0.86f, 0.86f, 0.9f, 1});
        prop(s, road, "TurbineNacelle", primitives::cube(), at + glm::vec3(0, 44, 0.6f), {1.8f, 1.8f, 4},
             {0.86f, 0.86f, 0.9f, 1});
        // The rotor faces the town: it turns about its own z axis, the one along the wind.
        GameObject& rotor = s.createObject("TurbineRotor", &road);
        rotor.transform().setPosition(at + glm::vec3(0, 44, -1.7f));
        rotor.addComponent<Rotate>().speed = {0, 0, 42};
        for (int blade = 0; blade < 3; ++blade) {
            GameObject& arm = s.createObject("Blade", &rotor);
            arm.transform().setLocalEulerAngles({0, 0, 120.0f * static_cast<float>(blade)});
            GameObject& vane = s.createObject("Vane", &arm);
            vane.transform().setLocalPosition({0, 9.5f, 0});
            vane.transform().setLocalScale({1.3f, 19, 0.35f});
            vane.addComponent<MeshRenderer>(primitives::cube()).material().color = {0.93f, 0.93f, 0.96f, 1};
        }
    }
}

// A lit sign on a pole at the roadside, turning round and round: amber one side, teal the other.
void turningSign(Scene& s, GameObject& road) {
    const glm::vec3 at{-9.5f, 0, 29};
    prop(s, road, "SignPole", primitives::cylinder(), at + glm::vec3(0, 2.6f, 0), {0.3f, 5.2f, 0.3f},
         {0.3f, 0.32f, 0.36f, 1});
    // Its z axis stands upright, so that the turn about -z is a turn about the pole.
    GameObject& sign = s.createObject("TurningSign", &road);
    sign.transform().setPosition(at + glm::vec3(0, 6.2f, 0));
    sign.transform().setEulerAngles({-90, 0, 0});
    sign.addComponent<RoateObject>().RotationSpeed = 45;
    const struct {
        float side;
        glm::vec4 color;
    } faces[] = {{0.1f, {1.0f, 0.66f, 0.14f, 1}}, {-0.1f, {0.12f, 0.66f, 0.7f, 1}}};
    for (const auto& face : faces) {
        GameObject& board = s.createObject("SignFace", &sign);
        board.transform().setLocalPosition({0, face.side, 0});
        board.transform().setLocalScale({3.4f, 0.2f, 1.8f});
        Material& look = board.addComponent<MeshRenderer>(primitives::cube()).material();
        look.color = face.color;
        look.setFloat("_Emission", 0.7f);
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
        prop(s, road, "RoadPiece", propMesh(PropMesh::Road), {0, 0, z}).addComponent<RoadPieceData>();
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
    windFarm(s, road);
    turningSign(s, road);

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

GameObject& studioCamera(Scene& s, const char* name, GameObject* parent, const glm::vec3& background,
                         const glm::vec3& lampAngles) {
    GameObject& camera = s.createObject(name, parent);
    auto& view = camera.addComponent<Camera>();
    view.fieldOfView = 50;
    view.drawSky = false;
    view.background = background;
    // Studio light from over the camera's shoulder; it goes out with its camera.
    GameObject& lamp = s.createObject("StudioLight", &camera);
    lamp.transform().setEulerAngles(lampAngles);
    auto& light = lamp.addComponent<Light>();
    light.color = {1.0f, 0.98f, 0.94f};
    light.intensity = 1.15f;
    light.ambient = {0.5f, 0.52f, 0.58f};
    return camera;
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
