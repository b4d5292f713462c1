/*
 * Builds the cars of a circuit race as specs and prefabs. Specs start from the stock models, with
 * a new paint and, for the garage cars, their own speed, torque and sometimes grip. A prefab here
 * wraps a body or a whole car in a function that runs when the car is placed: it builds the base
 * first, then adds the layer, race parts and driver for its role. The player and opponent cars
 * share the same race parts and differ in who drives them, while the showroom car has a body and
 * wheels alone.
 */
#include "scenes/circuit_cars.hpp"

#include <string>

#include "circuit/AiControllerScript.hpp"
#include "circuit/CarPositioning.hpp"
#include "circuit/RaceCarRecovery.hpp"
#include "circuit/RallyController.hpp"
#include "circuit/playerController.hpp"
#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "content/game_layers.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "player/autopilot.hpp"
#include "scenes/traffic_cars.hpp"
#include "state/object_names.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

// Sideways pull the autopilot plans a race's bends for, metres per second squared. The circuit cars'
// tyres hold well over 1 g; at 10 the autopilot lost the first levels to rivals doing 120 km/h, at
// 16, planning each bend with the road left to brake for it, it wins most levels (the race audit).
constexpr float kRacingCornering = 16;

// Copies the stock model, so the shared entry is untouched. A zero speed, torque or grip means
// "keep the model's own", so none of them can be set to zero through here. The make has to be one
// findCarModel knows, as its result is dereferenced at once.
CarSpec variant(const char* make, const glm::vec4& paint, float topSpeed = 0, float torque = 0,
                float grip = 0) {
    CarSpec spec = *findCarModel(make);
    spec.paint = paint;
    if (topSpeed > 0)
        spec.maxSpeed = topSpeed;
    if (torque > 0)
        spec.engineTorque = torque;
    if (grip > 0)
        spec.grip = grip;
    return spec;
}

// The floating rank over a racing car, and the counters every racing car carries.
void addRaceComponents(GameObject& car, const CarSpec& model) {
    // The label is a child of the car and so moves with it. Its height is the body plus the cabin
    // plus 1.1: a body 0.7 high under a cabin of 0.5 puts it at 2.3.
    GameObject& label = car.scene().createObject("RankLabel", &car);
    label.transform().setLocalPosition({0, model.bodySize.y + model.cabinSize.y + 1.1f, 0});
    auto& text = label.addComponent<TextLabel3D>();
    text.setSize(0.9f);
    text.setColor({1, 0.85f, 0.25f, 1});
    // The counter writes into the label made above, so the label has to exist first.
    car.addComponent<CarPositioning>().postionText = &text;
    car.addComponent<RallyController>();
    car.addComponent<RaceCarRecovery>();
}

}  // namespace

const std::vector<CircuitCar>& circuitGarage() {
    // Built on the first call and kept for the rest of the program, so references to the list stay
    // good. Just the first and last cars give a grip; the four between keep their model's own.
    static const std::vector<CircuitCar> cars = {
        {variant("Hatch", {0.95f, 0.75f, 0.15f, 1}, 165, 2300, 1.25f), "Sprite",
         "Light and nimble; free to race"},
        {variant("Sedan", {0.12f, 0.38f, 0.85f, 1}, 180, 2900), "Tempest",
         "Steady and strong on the straights"},
        {variant("Coupe", {0.85f, 0.1f, 0.1f, 1}, 200, 3300), "Vortex", "Low, light and eager in the bends"},
        {variant("Muscle", {0.12f, 0.12f, 0.14f, 1}, 215, 4400), "Thunder", "Huge pull out of every corner"},
        {variant("Super", {0.2f, 0.8f, 0.3f, 1}, 240, 4700), "Viper", "Four-wheel drive and the best grip"},
        {variant("Super", {0.95f, 0.45f, 0.05f, 1}, 260, 5200, 1.55f), "Apex GT",
         "The fastest car of the circuits"},
    };
    return cars;
}

const std::vector<CarSpec>& circuitOpponents() {
    // No speed, torque or grip is passed, so opponents run on their model's stock figures and
    // differ from it in paint alone.
    static const std::vector<CarSpec> cars = {
        variant("Coupe", {0.9f, 0.15f, 0.15f, 1}),  variant("Muscle", {0.95f, 0.55f, 0.1f, 1}),
        variant("Super", {0.15f, 0.55f, 0.95f, 1}), variant("Sedan", {0.35f, 0.75f, 0.3f, 1}),
        variant("Coupe", {0.95f, 0.9f, 0.2f, 1}),   variant("Muscle", {0.55f, 0.2f, 0.75f, 1}),
        variant("Super", {0.95f, 0.95f, 0.95f, 1}), variant("Sedan", {0.15f, 0.15f, 0.18f, 1}),
        variant("Coupe", {0.1f, 0.7f, 0.7f, 1}),    variant("Super", {0.85f, 0.65f, 0.2f, 1}),
    };
    return cars;
}

Prefab circuitPlayerCar(const CarSpec& model) {
    Prefab dressed = dressedCarPrefab(model);
    // The function captures copies of the base prefab and the spec, because it runs later, when
    // the caller's spec may be gone.
    return {dressed.name, [dressed, model](GameObject& root) {
                dressed.build(root);
                // The race knows its player by this name and tag.
                root.setName(names::Player);
                root.setTag(tags::Player);
                root.setLayer(gameLayers::RacePlayer);
                addRaceComponents(root, model);
                root.addComponent<playerController>();
                // Switched on by the autopilot switch: it races, taking the bends as a racer would.
                auto& pilot = root.addComponent<Autopilot>();
                pilot.cornering = kRacingCornering;
                pilot.useNitro = false;
                pilot.useHorn = false;
                // The autopilot is set up but starts switched off, so the player has the wheel.
                pilot.setEnabled(false);
            }};
}

Prefab circuitOpponentCar(const CarSpec& model) {
    Prefab dressed = dressedCarPrefab(model);
    return {dressed.name, [dressed, model](GameObject& root) {
                dressed.build(root);
                root.setLayer(gameLayers::RaceOpponents);
                addRaceComponents(root, model);
                auto& driver = root.addComponent<ComputerDriver>();
                driver.waypointReach = 10;
                driver.cornerSpeed = 70;
                root.addComponent<AiControllerScript>();
            }};
}

std::vector<Prefab> circuitTrafficCars() {
    std::vector<Prefab> cars;
    const std::span<const glm::vec4> paints = trafficPaints();
    const char* makes[] = {"Hatch", "Sedan", "Sedan", "Hatch", "Truck", "Sedan"};
    for (std::size_t i = 0; i < std::size(makes); ++i) {
        // Steps through the paints by threes so that neighbours differ: with eight paints the six
        // cars would take 0, 3, 6, 1, 4 and 7. The paint list must not be empty.
        const Prefab car = computerCarPrefab(variant(makes[i], paints[(i * 3) % paints.size()]),
                                             ComputerDriverKind::CircuitTraffic);
        // Wraps the computer car to change its layer once it is built. The loop's car is captured
        // by value, as it ends with each pass.
        cars.push_back({car.name, [car](GameObject& root) {
                            car.build(root);
                            root.setLayer(gameLayers::RaceTraffic);
                        }});
    }
    return cars;
}

Prefab circuitShowroomCar(const CarSpec& model) {
    return {
        model.name, [model](GameObject& root) {
            dressCarBody(root, model);
            // Wheels where the car's wheel colliders would be, on the ground at the stand.
            const float x = model.track * 0.5f, z = model.wheelBase * 0.5f;
            // Half the mesh's height is its radius, so this brings it to the model's wheel radius:
            // a mesh 0.7 high and a wheel radius of 0.42 give 1.2. The scale is uniform, so the
            // width changes too.
            const float scale = model.wheelRadius / (buildPropMesh(PropMesh::Wheel).bounds.size().y * 0.5f);
            for (const glm::vec3 at :
                 {glm::vec3(-x, 0, z), glm::vec3(x, 0, z), glm::vec3(-x, 0, -z), glm::vec3(x, 0, -z)}) {
                GameObject& wheel = root.scene().createObject("Wheel", &root);
                wheel.transform().setLocalPosition(at + glm::vec3(0, 0.15f, 0));
                wheel.transform().setLocalScale(glm::vec3(scale));
                // The wheels at negative x get half a turn about the upright axis, so the two
                // sides face opposite ways.
                if (at.x < 0)
                    wheel.transform().setLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
                wheel.addComponent<MeshRenderer>(propMesh(PropMesh::Wheel));
            }
        }};
}

}  // namespace tv
