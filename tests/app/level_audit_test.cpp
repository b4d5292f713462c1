#include <set>
#include <sstream>

#include "app/level_audit.hpp"
#include "content/traffic_levels.hpp"
#include "headless_run.hpp"

namespace tv::testing {
namespace {

using LevelAudit = HeadlessRun;

/// The table's lines: level rows ("mode  level  outcome ...") by outcome.
std::map<std::string, int> outcomes(const std::string& out) {
    static const std::set<std::string> kModes = {"one-way", "two-way", "time-left", "race"};
    std::map<std::string, int> count;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string mode, outcome;
        int level = 0;
        if (words >> mode >> level >> outcome && kModes.count(mode))
            ++count[outcome];
    }
    return count;
}

std::size_t shippedLevelCount() {
    const TrafficLevelTable table =
        loadTrafficLevels(std::string(TV_SOURCE_DIR) + "/assets/traffic_levels.json").table;
    std::size_t n = 0;
    for (const TrafficSceneSpec& scene : table.scenes)
        n += scene.levels.size();
    return n;
}

// The claim the levels are built to: the autopilot, in the first free car, wins every one of them,
// in the release build and under the sanitizers alike (there a level takes a few times longer, so
// the levels are shared among four processes).
TEST_F(LevelAudit, TheAutopilotWinsEveryLevelOfEveryMode) {
    const std::size_t expected = shippedLevelCount();
    ASSERT_GE(expected, 56u);
    const RunResult r = runBinary("--headless --audit-levels --jobs 4");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const std::map<std::string, int> rows = outcomes(r.out);
    EXPECT_EQ(rows.size(), 1u) << r.out;
    EXPECT_EQ(rows.count("completed") ? static_cast<std::size_t>(rows.at("completed")) : 0, expected)
        << r.out;
    EXPECT_NE(r.out.find("Every level can be won."), std::string::npos);
    // Progress while it runs, one line per level.
    EXPECT_NE(r.err.find("audit " + std::to_string(expected) + "/" + std::to_string(expected)),
              std::string::npos)
        << r.err;
}

// The audit can fail: a car held to a third of its top speed loses the race and runs out of time.
TEST_F(LevelAudit, ACarHeldToAThirdOfItsTopSpeedLosesAndTheAuditSaysSo) {
    const RunResult r =
        runBinary("--headless --audit-levels --jobs 2 --car-speed 0.333 --only TimeLevel1:5,RaceLevel1:4");
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_GE(outcomes(r.out)["failed"], 1) << r.out;
    EXPECT_NE(r.out.find("NOT every level was won."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("33 % of its top speed"), std::string::npos) << r.out;
}

TEST_F(LevelAudit, UnknownLevelsAndArgumentsAreRefusedInOneLine) {
    for (const char* arguments :
         {"--headless --audit-levels --only Level1:99", "--headless --audit-levels --only Sandbox:1",
          "--headless --audit-levels --jobs 0", "--headless --audit-levels --car-speed 2",
          "--headless --scenario x.json --jobs 2", "--headless --audit-levels --car 99"}) {
        SCOPED_TRACE(arguments);
        const RunResult r = runBinary(arguments);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// In the process: the row of a level carries what the table prints.
TEST(LevelAuditRow, AWonLevelReportsItsTimeScoreHitsAndMargin) {
    const AuditRow row = auditLevel({GameMode::TimeLeft, 5}, {});
    EXPECT_TRUE(row.completed()) << row.outcome << " " << row.cause;
    EXPECT_GT(row.gameTime, 4.3f);
    EXPECT_GT(row.score, 0);
    EXPECT_EQ(row.hitsGiven, 10);
    ASSERT_TRUE(row.margin.has_value());
    EXPECT_GT(*row.margin, 0);
    EXPECT_GT(row.simulatedPerReal, 0);
    EXPECT_GT(row.simulatedPerCpu, 0);
    const std::string table = formatAudit({row}, {}, "Pico (Hatch)");
    EXPECT_NE(table.find("time-left      5  completed"), std::string::npos) << table;
}

}  // namespace
}  // namespace tv::testing
