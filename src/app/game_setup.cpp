#include "app/game_setup.hpp"

#include "platform/core/engine.hpp"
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

}  // namespace

std::unique_ptr<Engine> createGameEngine(const GameSetup& setup) {
    EngineConfig config;
    config.dataDir = setup.dataDir;
    config.seed = setup.seed;
    config.echoLog = !setup.headless;
    auto engine = std::make_unique<Engine>(config);
    addStore(*engine, setup.dataDir);
    registerGameScenes(engine->buildList());
    return engine;
}

ScenarioHooks makeScenarioHooks() {
    ScenarioHooks hooks;
    return hooks;
}

}  // namespace tv
