#include "app/scenario_app.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "app/scenario.hpp"
#include "app/scenario_runner.hpp"
#include "platform/core/build_list.hpp"
#include "platform/surface/platform.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_statics.hpp"

namespace tv {
namespace {

int badInput(const std::string& message) {
    std::fprintf(stderr, "torvanta: %s\n", message.c_str());
    return 2;
}

// Build index of the scenario's first scene in the game's scene list, or -1 with `error` set.
int firstSceneIndex(const Scenario& scenario, std::string& error) {
    BuildList list;
    registerGameScenes(list);
    if (const auto* name = std::get_if<std::string>(&scenario.scene)) {
        const int index = list.indexOf(*name);
        if (index < 0)
            error = "the scenario's scene '" + *name + "' is not in the build list";
        return index;
    }
    const int index = std::get<int>(scenario.scene);
    if (!list.contains(index)) {
        error = "the scenario's scene index " + std::to_string(index) + " does not exist";
        return -1;
    }
    return index;
}

}  // namespace

ScenarioPlan planScenario(const AppOptions& options) {
    ScenarioPlan plan;
    ScenarioParse parsed = loadScenarioFile(options.scenario->string());
    if (!parsed.ok()) {
        plan.error = parsed.error;
        return plan;
    }
    plan.scenario = std::move(parsed.scenario);
    plan.sceneIndex = firstSceneIndex(plan.scenario, plan.error);
    return plan;
}

int runHeadless(const AppOptions& options) {
    const ScenarioPlan plan = planScenario(options);
    return plan.ok() ? runScenario(options, plan) : badInput(plan.error);
}

int runScenario(const AppOptions& options, const ScenarioPlan& plan, const ScenarioFrontEnd& frontEnd) {
    const Scenario& scenario = plan.scenario;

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
    engine->loadSceneNow(plan.sceneIndex);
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
