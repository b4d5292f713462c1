#include "app/scenario_app.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "app/scenario.hpp"
#include "app/scenario_runner.hpp"
#include "platform/surface/platform.hpp"
#include "state/game_statics.hpp"

namespace tv {
namespace {

int badInput(const std::string& message) {
    std::fprintf(stderr, "torvanta: %s\n", message.c_str());
    return 2;
}

bool firstSceneIndex(const Engine& engine, const Scenario& scenario, int& index, std::string& error) {
    BuildList& list = const_cast<Engine&>(engine).buildList();
    if (const auto* name = std::get_if<std::string>(&scenario.scene)) {
        index = list.indexOf(*name);
        if (index < 0)
            error = "the scenario's scene '" + *name + "' is not in the build list";
    } else {
        index = std::get<int>(scenario.scene);
        if (!list.contains(index))
            error = "the scenario's scene index " + std::to_string(index) + " does not exist";
    }
    return error.empty();
}

}  // namespace

int runScenario(const AppOptions& options, const ScenarioFrontEnd& frontEnd) {
    ScenarioParse parsed = loadScenarioFile(options.scenario->string());
    if (!parsed.ok())
        return badInput(parsed.error);
    const Scenario& scenario = parsed.scenario;

    std::optional<TemporaryDataDir> scratch;
    std::filesystem::path dataDir;
    if (options.dataDir) {
        dataDir = *options.dataDir;
    } else {
        scratch.emplace();
        if (scratch->path().empty())
            return badInput("cannot create a temporary data directory");
        dataDir = scratch->path();
    }

    GameSetup setup;
    setup.dataDir = dataDir;
    setup.seed = options.seed.value_or(scenario.seed);
    setup.headless = !frontEnd;
    setup.adsAvailable = scenario.adsAvailable;
    setup.reward = scenario.reward;
    std::unique_ptr<Engine> engine = createGameEngine(setup);

    int sceneIndex = 0;
    std::string error;
    if (!firstSceneIndex(*engine, scenario, sceneIndex, error))
        return badInput(error);
    for (const auto& [key, value] : scenario.prefs)
        engine->platform().store.setInt(key, value);
    engine->statics<GameStatics>().LevelNus = scenario.level;

    // The window's parts join before the first scene, so they see it being built.
    ScenarioHooks hooks = makeScenarioHooks();
    if (frontEnd) {
        const std::string problem = frontEnd(*engine, hooks);
        if (!problem.empty()) {
            std::fprintf(stderr, "torvanta: %s\n", problem.c_str());
            return 1;
        }
    }
    engine->loadSceneNow(sceneIndex);
    ScenarioRunner runner(*engine, scenario, std::move(hooks));
    const int code = runner.run();
    const std::string text = runner.report().dump(2) + "\n";
    if (options.report) {
        std::ofstream out(*options.report, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return badInput("cannot write the report to '" + options.report->string() + "'");
    } else {
        std::cout << text;
    }
    return code;
}

}  // namespace tv
