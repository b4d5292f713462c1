#pragma once
#include "app/command_line.hpp"

namespace tv {

/// Plays the game in a window; returns the process exit code.
int runWindow(const AppOptions& options);

}  // namespace tv
