#pragma once
#include <functional>
#include <string>

#include "app/command_line.hpp"
#include "app/scenario_runner.hpp"

namespace tv {

class Engine;

/// Adds a window's parts to a scenario run (drawing, events, screenshots); returns "" or an error.
using ScenarioFrontEnd = std::function<std::string(Engine&, ScenarioHooks&)>;

/// Runs the scenario file of `options`; returns the process exit code (0 ran, 1 a step failed,
/// 2 a bad scenario file or report path). Headless when `frontEnd` is empty.
int runScenario(const AppOptions& options, const ScenarioFrontEnd& frontEnd = {});

/// Runs a scenario without a window.
inline int runHeadless(const AppOptions& options) {
    return runScenario(options);
}

}  // namespace tv
