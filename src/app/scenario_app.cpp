#include "app/scenario_app.hpp"

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/autopilot_switch.hpp"
#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "app/run_recorder.hpp"
#include "app/scenario.hpp"
#include "app/scenario_runner.hpp"
#include "app/shipped_data.hpp"
#include "app/stop_signals.hpp"
#include "platform/core/build_list.hpp"
#include "platform/core/utf8.hpp"
#include "platform/surface/platform.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_statics.hpp"
#include "state/level_scenes.hpp"
#include "state/object_names.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

// How long the end of a run waits for the store to take changes it could not take before.
constexpr std::chrono::milliseconds kReportPatience{1000};

void say(const std::string& message) {
    // Paths and names come from the command line and may hold any bytes, line breaks included.
    std::fprintf(stderr, "torvanta: %s\n", oneLine(message).c_str());
}

int badInput(const std::string& message) {
    say(message);
    return 2;
}

// Writes the report where it was asked for; returns "" or why it could not be written.
std::string writeReport(const AppOptions& options, const std::string& text) {
    if (options.report) {
        std::ofstream out(*options.report, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        return out ? "" : "cannot write the report to '" + oneLine(options.report->string()) + "'";
    }
    // A reader that went away must give a write error here, not end the program unannounced.
    ::signal(SIGPIPE, SIG_IGN);
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written)
        return "";
    return std::string("cannot write the report to standard output") +
           (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "");
}

// The frame loop's way to notice a stop request: the runner stops as it would at a quit.
void stopOnSignal(ScenarioHooks& hooks) {
    hooks.afterFrame = [inner = std::move(hooks.afterFrame)](Engine& engine) {
        if (inner)
            inner(engine);
        if (StopSignals::requested())
            engine.requestQuit();
    };
}

// Writes the recording and says where (or why not).
void reportRecording(RunRecorder& recorder) {
    const std::string problem = recorder.finish();
    if (!problem.empty())
        say(problem);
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

int runScenarioOnce(const AppOptions& options, const ScenarioPlan& plan, const ScenarioFrontEnd& frontEnd) {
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
    // A recorded run has no adverts: their answers come from a person and a clock.
    setup.adsAvailable = options.record ? std::optional<bool>(false) : scenario.adsAvailable;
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
            say(problem);
            return 1;
        }
    }
    stopOnSignal(hooks);
    // A headless run lays its interface out for the screen the scenario was made on.
    if (scenario.screen && !frontEnd)
        engine->platform().ui.setScreenSize(scenario.screen->first, scenario.screen->second);
    if (options.autopilot)
        AutopilotSwitch::of(*engine).setOn(*engine, true);
    RunRecorder* recorder =
        options.record ? &RunRecorder::start(*engine, *options.record, scenario.frameDt, setup.seed,
                                             engine->buildList().nameOf(plan.sceneIndex), scenario.level)
                       : nullptr;
    engine->loadSceneNow(plan.sceneIndex);
    ScenarioRunner runner(*engine, scenario, std::move(hooks));
    const int code = runner.run();
    if (recorder)
        reportRecording(*recorder);
    if (StopSignals::requested())
        return code;  // stopped from outside: nobody waits for a report
    // What the run changed has one more chance to reach the file before the report says so.
    engine->platform().store.flush(kReportPatience);
    // Whatever bytes the run met, the report stays valid JSON.
    const std::string text =
        runner.report().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (const std::string problem = writeReport(options, text); !problem.empty())
        return badInput(problem);
    return code;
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
    if (plan.error.empty() && options.record)
        plan.error = RunRecorder::problemWith(*options.record);
    return plan;
}

ScenarioPlan planAutopilotRun(const AppOptions& options) {
    ScenarioPlan plan;
    const std::string scene = options.scene.value_or(scenes::Level1);
    const std::optional<GameMode> mode = modeOfLevelScene(scene);
    if (!mode) {
        plan.error = "the autopilot drives the traffic-racer levels: --scene " + std::string(scenes::Level1) +
                     ", " + scenes::TwoWayLevel1 + ", " + scenes::TimeLevel1 + " or " + scenes::RaceLevel1 +
                     ", not '" + scene + "'";
        return plan;
    }
    Scenario& sc = plan.scenario;
    sc.seed = options.seed.value_or(1);
    for (const GameModeInfo& info : gameModes())
        sc.prefs.emplace_back(info.flagKey, info.mode == *mode ? 1 : 0);
    const TrafficLevelsLoad shipped = shippedTrafficLevels(assetsDir());
    const TrafficSceneSpec& levels = shipped.table.of(*mode);
    sc.level = options.level.value_or(levels.levels.empty() ? 1 : levels.firstLevel());
    sc.scene = scene;
    // No adverts: a time that runs out ends the level instead of waiting on a video.
    sc.adsAvailable = false;
    // The level hides its result panels when it starts, in its first frame.
    ScenarioStep first;
    first.action = ScenarioStep::Action::Frames;
    first.args = 1;
    sc.steps.push_back(first);
    ScenarioStep untilOver;
    untilOver.action = ScenarioStep::Action::Until;
    const std::string panel = std::string(names::RCCCanvas) + "/";
    untilOver.args = {{"any", {{{"shown", panel + "LevelCmplete"}}, {{"shown", panel + "LevelFailed"}}}}};
    untilOver.timeout = 1800;
    sc.steps.push_back(untilOver);
    plan.sceneIndex = firstSceneIndex(sc, plan.error);
    return plan;
}

int runHeadless(const AppOptions& options) {
    const ScenarioPlan plan = options.scenario ? planScenario(options) : planAutopilotRun(options);
    return plan.ok() ? runScenario(options, plan) : badInput(plan.error);
}

int runScenario(const AppOptions& options, const ScenarioPlan& plan, const ScenarioFrontEnd& frontEnd) {
    int code = 0;
    {
        // Before anything is made that a stop must not leave behind.
        StopSignals stop;
        code = runScenarioOnce(options, plan, frontEnd);
    }
    StopSignals::passOn();
    return code;
}

}  // namespace tv
