#pragma once
#include <functional>
#include <string>

#include "app/command_line.hpp"
#include "app/scenario.hpp"
#include "app/scenario_runner.hpp"

namespace tv {

class Engine;

/// Adds a window's parts to a scenario run (drawing, events, screenshots); returns "" or an error.
using ScenarioFrontEnd = std::function<std::string(Engine&, ScenarioHooks&)>;

/// The scenario file of a run, read and checked against the game's scenes before anything opens.
struct ScenarioPlan {
    Scenario scenario;
    int sceneIndex = 0;  ///< build index of the first scene
    std::string error;   ///< one line naming the problem; empty when the file is good
    bool ok() const { return error.empty(); }
};

/// Reads and checks the scenario file of `options` (which names one).
ScenarioPlan planScenario(const AppOptions& options);

/// Runs a checked scenario; returns the process exit code (0 ran, 1 a step failed, 2 a bad
/// report path or data directory). Headless when `frontEnd` is empty.
int runScenario(const AppOptions& options, const ScenarioPlan& plan, const ScenarioFrontEnd& frontEnd = {});

/// The run of `--autopilot` without a scenario: the level of `--scene` (Level1 by default) and
/// `--level` (the mode's first by default) with the mode chosen and no adverts, until it ends.
ScenarioPlan planAutopilotRun(const AppOptions& options);

/// Reads, checks and runs a scenario without a window (exit code 2 for a bad file); with
/// `--autopilot` and no scenario file, the autopilot's run of a level.
int runHeadless(const AppOptions& options);

}  // namespace tv
