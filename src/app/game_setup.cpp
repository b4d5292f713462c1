#include "app/game_setup.hpp"

#include "app/data_dir.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/services/services_setup.hpp"
#include "platform/store/store_subsystem.hpp"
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
    if (auto* store = engine.findSubsystem<StoreSubsystem>()) {
        if (store->store().recoveryNotice())
            report["notices"] = {*store->store().recoveryNotice()};
    }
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
    installAudio(*engine, setup.headless ? AudioOutput::Silent : AudioOutput::Device);
    addServicesFor(*engine, setup);
    registerGameScenes(engine->buildList());
    return engine;
}

ScenarioHooks makeScenarioHooks() {
    ScenarioHooks hooks;
    hooks.key = [](Engine& engine, const std::string& key) {
        Input* input = engine.findSubsystem<Input>();
        return input && input->pressKey(key);
    };
    hooks.report = addReportRecords;
    return hooks;
}

}  // namespace tv
