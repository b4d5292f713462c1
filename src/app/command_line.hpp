#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tv {

/// What the player or a test asked for on the command line.
struct AppOptions {
    bool help = false;
    bool headless = false;
    bool autopilot = false;  ///< the autopilot drives the player's car
    // The level audit.
    bool auditLevels = false;
    int jobs = 1;                          ///< processes the audit runs levels in, 1..64
    std::optional<std::string> auditOnly;  ///< "Level1:3,RaceLevel1:4": just these levels
    float carSpeedShare = 1;               ///< share of its top speed the audited car keeps, 0.05..1
    int auditCar = 0;                      ///< the garage's car the autopilot drives
    float frameStep = 0.02f;               ///< seconds of game time per audited frame, 0.005..0.05
    bool auditEconomy = false;             ///< print the garage's prices against the coins the levels pay
    bool auditRaces = false;               ///< race the circuit race's 144 levels with the autopilot
    /// Layout aid: re-anchor the rectangles of scene "SCENE" or "SCENE:PATH" and print the result.
    std::optional<std::string> uiAnchor;
    std::optional<std::filesystem::path> scenario;
    std::optional<std::filesystem::path> report;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> record;  ///< the run is recorded to this scenario file
    std::optional<uint32_t> seed;
    // Window mode, for development.
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::optional<std::string> scene;  ///< start here instead of the start scene
    std::optional<int> level;          ///< level number handed to the first scene
    /// Frames per second the window draws at most; 0 no cap; unset: the display's refresh rate
    /// in play, no cap in a scenario run.
    std::optional<int> fps;
};

struct CommandLine {
    AppOptions options;
    std::string error;  ///< one line naming the problem; empty when the line was good
    bool ok() const { return error.empty(); }
};

/// Reads argv. Never exits: the caller prints `error` and returns exit code 2.
CommandLine parseCommandLine(int argc, const char* const* argv);

/// The text printed by --help.
std::string usageText();

}  // namespace tv
