/*
 * Assembles an engine for one run of the game and supplies the callbacks through which a scenario
 * drives and inspects it. Engine creation turns the setup into platform options, loads links and
 * content from the assets folder and registers the scenes, but leaves loading a scene to the
 * caller. The callbacks hold no state and get the engine on each call, so they act on whatever run
 * is passed in. Some feed input or move objects, others write what happened or what is on screen
 * into JSON.
 */
#include "app/game_setup.hpp"

#include "app/autopilot_switch.hpp"
#include "app/data_dir.hpp"
#include "app/shipped_data.hpp"
#include "content/player_car.hpp"
#include "content/prop_meshes.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/surface/platform.hpp"
#include "platform/surface/platform_setup.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "scenes/scene_list.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

// With a window the player answers, so setup.reward counts only in a headless run. The last return
// covers a value outside the enumerators.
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

PlatformOptions platformOptionsFor(const GameSetup& setup, LinkSettings links) {
    PlatformOptions options;
    options.headless = setup.headless;
    options.linkDefaults = std::move(links);
    options.adsMailbox = {keys::RewardAdCallDB, keys::RewardWacthed, keys::playServicescheck};
    options.rewardPolicy = policyFor(setup);
    options.adsAvailable = setup.adsAvailable;
    return options;
}

// Both arrays are written even when nothing was recorded, so a reader of the report finds the
// "events" and "ads" keys in either case.
void addReportRecords(Engine& engine, nlohmann::json& report) {
    Platform& platform = engine.platform();
    nlohmann::json events = nlohmann::json::array();
    for (const AnalyticsEvent& event : platform.analytics.events())
        events.push_back(analyticsEventJson(event));
    report["events"] = std::move(events);
    nlohmann::json calls = nlohmann::json::array();
    for (const AdCall& call : platform.ads.calls())
        calls.push_back(adCallJson(call));
    report["ads"] = std::move(calls);
}

// What a recorded run did between two frames, done again.
void playBack(Engine& engine, const ReplayEvent& event) {
    switch (event.kind) {
        case ReplayEvent::Kind::Input:
            engine.platform().input.feed(event.input);
            break;
        case ReplayEvent::Kind::Pause:
            engine.setApplicationPaused(event.paused);
            break;
        case ReplayEvent::Kind::Screen:
            engine.platform().ui.setScreenSize(event.screen.x, event.screen.y);
            break;
    }
}

std::string pressAt(Engine& engine, GameObject& target) {
    Button* clicked = engine.platform().ui.tap(target);
    // The path is that of the button that took the tap, which need not be the target's own; an
    // empty string means no button did.
    return clicked ? clicked->gameObject().path() : "";
}

std::optional<std::string> textOf(Engine&, GameObject& object) {
    // Text is tried before the 3D label, and no value means neither component is there, which
    // differs from a text that is empty.
    if (auto* text = object.getComponent<Text>())
        return text->text();
    if (auto* label = object.getComponent<TextLabel3D>())
        return label->text();
    return std::nullopt;
}

void holdDriving(Engine& engine, float throttle, float brake, float steer) {
    engine.platform().driving.hold(throttle, brake, steer);
}

// Teleports: the object and, when it has one, its body, which also loses its speed.
void placeObject(Engine&, GameObject& object, const glm::vec3& position,
                 const std::optional<glm::quat>& rotation) {
    object.transform().setPosition(position);
    if (rotation)
        object.transform().setRotation(*rotation);
    if (auto* body = object.getComponent<Rigidbody>()) {
        // The rotation is read back from the transform, so without a new one the body keeps the
        // object's current heading. The transform must therefore be set first.
        body->teleport(position, object.transform().rotation());
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

void addPlayerCar(Engine& engine, nlohmann::json& snapshot) {
    VehicleController* car = playerCarOf(engine.scene());
    if (!car)
        return;
    const CarSnapshot s = car->snapshot();
    // This assignment replaces the whole "player" entry, so the components can only be added after
    // it.
    snapshot["player"] = {{"position", {s.position.x, s.position.y, s.position.z}},
                          {"heading", s.heading},
                          {"speed", s.speed},
                          {"gear", s.gear}};
    // The public fields of every component on the car that has any (the level's car rules too).
    nlohmann::json components = nlohmann::json::object();
    // Fields are keyed by component type name, so of two components of one type the later one
    // stays.
    for (const auto& component : car->gameObject().components())
        if (!component->destroyed() && !component->type().fields().empty())
            components[component->type().name()] = fieldsToJson(*component);
    snapshot["player"]["components"] = std::move(components);
}

// What the player sees: every drawn interface object, every text on screen and every 3D label.
void addScreenState(Engine& engine, nlohmann::json& snapshot) {
    nlohmann::json shown = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::object();
    // An element without an enabled text is still listed as shown, but gets no entry in the texts.
    engine.platform().ui.forEachElement([&](const UiElement& element) {
        const std::string path = element.object->path();
        shown.push_back(path);
        if (element.text && element.text->enabled())
            texts[path] = element.text->text();
    });
    // 3D labels come from the scene and not from the interface, so they add to "texts" but not to
    // "ui".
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
    // Links load after the engine exists because their problems go to its log; they are warnings
    // and do not stop the start.
    LinkSettingsLoad links = shippedLinkSettings(assetsDir());
    for (const std::string& problem : links.problems)
        engine->log().warning(problem);
    installPlatform(*engine, platformOptionsFor(setup, std::move(links.settings)));
    loadShippedContent(*engine, assetsDir());
    registerPropMeshes();
    registerGameScenes(engine->buildList());
    return engine;
}

ScenarioHooks makeScenarioHooks() {
    ScenarioHooks hooks;
    hooks.key = [](Engine& engine, const std::string& key) { return engine.platform().input.pressKey(key); };
    hooks.press = pressAt;
    hooks.hold = holdDriving;
    hooks.move = placeObject;
    hooks.textOf = textOf;
    hooks.snapshot = addScreenState;
    hooks.report = addReportRecords;
    hooks.autopilot = [](Engine& engine, bool on) { AutopilotSwitch::of(engine).setOn(engine, on); };
    hooks.replay = playBack;
    return hooks;
}

}  // namespace tv
