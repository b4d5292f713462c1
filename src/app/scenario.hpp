#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tv {

/// How the simulated advertising service answers rewarded videos in a run.
enum class RewardAnswer { Earn, Skip, Never };

/// One timed step of a scenario. `args` is the validated JSON value of the action.
struct ScenarioStep {
    enum class Action {
        Wait,
        Frames,
        Press,
        Call,
        Set,
        Hold,
        Key,
        Move,
        Until,
        Snapshot,
        Screenshot,
        Autopilot,
        Replay,
        Expect
    };
    Action action = Action::Wait;
    nlohmann::json args;
    float timeout = 30;  ///< real seconds, for `until`
    std::string describe() const;
};

/// A parsed and checked scenario file.
struct Scenario {
    uint32_t seed = 1;
    float frameDt = 1.0f / 60;  ///< real seconds per frame
    std::vector<std::pair<std::string, int>> prefs;
    int level = 0;
    std::variant<std::string, int> scene = 0;
    std::optional<bool> adsAvailable;
    std::optional<std::pair<int, int>>
        screen;  ///< the screen's size a headless run lays its interface out for
    RewardAnswer reward = RewardAnswer::Earn;
    std::vector<ScenarioStep> steps;
};

struct ScenarioParse {
    Scenario scenario;
    std::string error;  ///< one line naming the problem, empty when the file is good
    bool ok() const { return error.empty(); }
};

/// Reads a scenario from JSON text (comments allowed). Every step is checked before anything runs,
/// numbers included: frame_dt 0.0001..1 s, waits and timeouts at most 86400 s, positions within
/// 10000 m of the origin on each axis, values for fields and operations within float range. A
/// move's heading may be any number of degrees; it is kept in [0, 360).
ScenarioParse parseScenario(const std::string& text);
/// Reads a scenario file; a missing or unreadable file, a folder, a device or pipe, or a file over
/// 4 MB is an error like any other.
ScenarioParse loadScenarioFile(const std::string& path);

const char* actionName(ScenarioStep::Action action);

}  // namespace tv
