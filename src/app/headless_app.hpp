#pragma once
#include "app/command_line.hpp"

namespace tv {

/// Runs a scenario without a window; returns the process exit code (0 ran, 1 a step failed,
/// 2 a bad scenario file or report path).
int runHeadless(const AppOptions& options);

}  // namespace tv
