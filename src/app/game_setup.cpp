#include "app/game_setup.hpp"

#include "app/data_dir.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/services/services_setup.hpp"
#include "platform/store/store_subsystem.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/vehicle/driving_input.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "scenes/scene_list.hpp"

namespace tv {
namespace {

void addStore(Engine& engine, const std::filesystem::path& dataDir) {
    Log* log = &engine.log();
    auto store =
        PrefStore::open(dataDir / "prefs.sqlite", [log](const std::string& line) { log->warning(line); });
    if (store->recoveryNotice())
        log->warning(*store->recoveryNotice());
    engine.addSubsystem(std::make_unique<StoreSubsystem>(std::move(store)));
}

RewardPolicy policyFor(const GameSetup& setup) {
    if (!setup.headless)
        return RewardPolicy::Player;
    switch (setup.reward) {
        case RewardAnswer::Earn:
            return RewardPolicy::Earn;
        case RewardAnswer::Skip:
            return RewardPolicy::Skip;
        case RewardAnswer::Never:
            return RewardPolicy::Never;
    }
    return RewardPolicy::Earn;
}

void addServicesFor(Engine& engine, const GameSetup& setup) {
    ServicesSetup services;
    services.headless = setup.headless;
    services.assetsDir = assetsDir();
    services.rewardPolicy = policyFor(setup);
    services.adsAvailable = setup.adsAvailable;
    addServices(engine, services);
}

void addReportRecords(Engine& engine, nlohmann::json& report) {
    if (auto* analytics = engine.findSubsystem<Analytics>()) {
        nlohmann::json events = nlohmann::json::array();
        for (const AnalyticsEvent& event : analytics->events())
            events.push_back(analyticsEventJson(event));
        report["events"] = std::move(events);
    }
    if (auto* ads = engine.findSubsystem<AdsService>()) {
        nlohmann::json calls = nlohmann::json::array();
        for (const AdCall& call : ads->calls())
            calls.push_back(adCallJson(call));
        report["ads"] = std::move(calls);
    }
}

std::string pressAt(Engine& engine, GameObject& target) {
    UiSystem* ui = engine.findSubsystem<UiSystem>();
    if (!ui)
        return "";
    Button* clicked = ui->tap(target);
    return clicked ? clicked->gameObject().path() : "";
}

std::optional<std::string> textOf(Engine&, GameObject& object) {
    if (auto* text = object.getComponent<Text>())
        return text->text();
    if (auto* label = object.getComponent<TextLabel3D>())
        return label->text();
    return std::nullopt;
}

void holdDriving(Engine& engine, float throttle, float brake, float steer) {
    DrivingInput::of(engine).hold(throttle, brake, steer);
}

// Teleports: the object and, when it has one, its body, which also loses its speed.
void placeObject(Engine&, GameObject& object, const glm::vec3& position,
                 const std::optional<glm::quat>& rotation) {
    object.transform().setPosition(position);
    if (rotation)
        object.transform().setRotation(*rotation);
    if (auto* body = object.getComponent<Rigidbody>()) {
        body->teleport(position, object.transform().rotation());
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

void addPlayerCar(Engine& engine, nlohmann::json& snapshot) {
    VehicleController* car = playerCar(engine.scene());
    if (!car)
        return;
    const CarSnapshot s = car->snapshot();
    snapshot["player"] = {{"position", {s.position.x, s.position.y, s.position.z}},
                          {"heading", s.heading},
                          {"speed", s.speed},
                          {"gear", s.gear}};
}

// What the player sees: every drawn interface object, every text on screen and every 3D label.
void addScreenState(Engine& engine, nlohmann::json& snapshot) {
    nlohmann::json shown = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::object();
    if (UiSystem* ui = engine.findSubsystem<UiSystem>()) {
        ui->forEachElement([&](const UiElement& element) {
            const std::string path = element.object->path();
            shown.push_back(path);
            if (element.text && element.text->enabled())
                texts[path] = element.text->text();
        });
    }
    for (TextLabel3D* label : engine.scene().findObjectsOfType<TextLabel3D>())
        if (label->enabled())
            texts[label->gameObject().path()] = label->text();
    snapshot["ui"] = std::move(shown);
    snapshot["texts"] = std::move(texts);
    addPlayerCar(engine, snapshot);
}

}  // namespace

std::unique_ptr<Engine> createGameEngine(const GameSetup& setup) {
    EngineConfig config;
    config.dataDir = setup.dataDir;
    config.seed = setup.seed;
    config.echoLog = !setup.headless;
    auto engine = std::make_unique<Engine>(config);
    // The store comes first: the advertising service writes its mailbox keys as it is created.
    addStore(*engine, setup.dataDir);
    engine->addSubsystem(std::make_unique<Input>());
    engine->addSubsystem(std::make_unique<UiSystem>(*engine));
    installAudio(*engine, setup.headless ? AudioOutput::Silent : AudioOutput::Device);
    addServicesFor(*engine, setup);
    engine->addSubsystem(std::make_unique<PhysicsWorld>());
    DrivingInput::of(*engine);
    registerGameScenes(engine->buildList());
    return engine;
}

ScenarioHooks makeScenarioHooks() {
    ScenarioHooks hooks;
    hooks.key = [](Engine& engine, const std::string& key) {
        Input* input = engine.findSubsystem<Input>();
        return input && input->pressKey(key);
    };
    hooks.press = pressAt;
    hooks.hold = holdDriving;
    hooks.move = placeObject;
    hooks.textOf = textOf;
    hooks.snapshot = addScreenState;
    hooks.report = addReportRecords;
    return hooks;
}

}  // namespace tv
