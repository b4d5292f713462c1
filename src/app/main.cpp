/*
 * Turns the command line into one run mode and returns that mode's result as the process exit
 * code. The first matching test wins, so --help beats every mode, and the window opens when no
 * other mode was asked for.
 */
#include <cstdio>
#include <string>

#include "app/command_line.hpp"
#include "app/economy_audit.hpp"
#include "app/level_audit.hpp"
#include "app/race_audit.hpp"
#include "app/scenario_app.hpp"
#include "app/ui_anchor_tool.hpp"
#include "app/window_app.hpp"
#include "platform/core/utf8.hpp"

int main(int argc, char** argv) {
    const tv::CommandLine line = tv::parseCommandLine(argc, argv);
    if (!line.ok()) {
        std::fprintf(stderr, "torvanta: %s\n", tv::oneLine(line.error).c_str());
        return 2;
    }
    if (line.options.help) {
        std::fputs(tv::usageText().c_str(), stdout);
        return 0;
    }
    if (line.options.uiAnchor)
        return tv::runUiAnchor(*line.options.uiAnchor, line.options.width, line.options.height);
    if (line.options.auditLevels)
        return tv::runLevelAudit(line.options);
    if (line.options.auditRaces) {
        tv::RaceAuditOptions races;
        // Without a seed option the audit uses 1, so repeated runs match; car, frame step and time
        // limit keep RaceAuditOptions' defaults.
        races.seed = line.options.seed.value_or(1);
        return tv::runRaceAudit(races, line.options.auditOnly.value_or(""), line.options.jobs);
    }
    if (line.options.auditEconomy)
        return tv::runEconomyAudit();
    if (line.options.headless)
        return tv::runHeadless(line.options);
    return tv::runWindow(line.options);
}
