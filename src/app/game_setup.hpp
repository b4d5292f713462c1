#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/scenario.hpp"
#include "app/scenario_runner.hpp"

namespace tv {

class Engine;

/// How to put the game's engine together for one run.
struct GameSetup {
    std::filesystem::path dataDir;  ///< the store and analytics file live here
    uint32_t seed = 1;
    bool headless = true;                      ///< no window, no sound device
    std::optional<bool> adsAvailable;          ///< overrides the advert availability check
    RewardAnswer reward = RewardAnswer::Earn;  ///< headless answer to rewarded videos
};

/// An engine with every subsystem the game uses and the game's scenes in its build list.
std::unique_ptr<Engine> createGameEngine(const GameSetup& setup);

/// The scenario runner's reach into the UI, input, physics and services modules.
ScenarioHooks makeScenarioHooks();

}  // namespace tv
