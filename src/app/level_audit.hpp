#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/game_mode.hpp"

namespace tv {

struct AppOptions;

/// One level the audit plays.
struct AuditTarget {
    GameMode mode = GameMode::OneWay;
    int levelNus = 1;
};

/// How the audit plays.
struct AuditOptions {
    int car = 0;  ///< the garage's car the autopilot drives ("SelectedVehicle")
    float carSpeedShare =
        1;  ///< share of that car's top speed it keeps, 0.05..1 (a check that the audit can fail)
    float frameStep = 0.02f;  ///< seconds of game time per frame: one physics step each
    float giveUpAfter = 600;  ///< seconds of game time after which a level counts as not finished
};

/// What became of one level.
struct AuditRow {
    AuditTarget target;
    std::string outcome;  ///< "completed", "failed", "unfinished", or "error" (the run died)
    std::string cause;    ///< for a failure: "time up", "rival first", "out of hits", "crash or off the road"
    float gameTime = 0;   ///< seconds from the scene's start to the outcome
    int score = 0;        ///< the coins the level paid (0 unless completed)
    int hitsUsed = 0;     ///< traffic crashes that cost a hit
    int hitsGiven = 0;    ///< the hits the level started with
    /// The closest call, in seconds: the least time left on the clock in a timed level, the lead
    /// over the first rival at the finish in a race; none in the other levels.
    std::optional<float> margin;
    double simulatedPerReal = 0;  ///< game seconds per real second while it drove
    double simulatedPerCpu = 0;   ///< game seconds per second of the driving thread's processor time
    double loadMilliseconds = 0;  ///< building the scene and its first frame
    bool completed() const { return outcome == "completed"; }
};

/// Plays one level with the autopilot on a fresh engine of its own (no adverts, a fresh store).
AuditRow auditLevel(const AuditTarget& target, const AuditOptions& options);

/// Every level of the shipped table, in the order they open (one-way, two-way, time-left, race).
std::vector<AuditTarget> everyLevel();

/// Plays `targets` over `jobs` processes (1: here, one after another), calling `progress` with
/// each row as it comes in; returns the rows in the order of `targets`. A level whose process died
/// comes back as an "error" row.
std::vector<AuditRow> runAudit(const std::vector<AuditTarget>& targets, const AuditOptions& options, int jobs,
                               const std::function<void(const AuditRow&, std::size_t done)>& progress);

/// The table the command line prints: one line per level and a last line saying whether every
/// level was won.
std::string formatAudit(const std::vector<AuditRow>& rows, const AuditOptions& options,
                        const std::string& carName);

/// `--audit-levels`: plays the levels (all, or those of `--only`), shows progress on stderr, prints
/// the table; exit code 0 when every level was completed, 1 otherwise, 2 for bad arguments.
int runLevelAudit(const AppOptions& options);

}  // namespace tv
