/*
 * Drives the real binary through the HeadlessRun fixture and judges the autopilot by the exit
 * code, stderr and the JSON report on stdout. One test lets a level play out from command-line
 * flags alone, one switches the autopilot on and off through scenario steps, and one checks that a
 * scene it cannot drive is refused.
 */
#include "headless_run.hpp"

namespace tv::testing {
namespace {

using AutopilotRun = HeadlessRun;

// Reads the last snapshot only, so the report must hold at least one. A path counts only when it
// equals an entry of the ui list exactly.
bool shownAtEnd(const json& report, const std::string& path) {
    const json& ui = report["snapshots"].back()["ui"];
    return std::find(ui.begin(), ui.end(), path) != ui.end();
}

TEST_F(AutopilotRun, HeadlessItPlaysTheChosenLevelToItsEndAndReportsIt) {
    RunResult r = runBinary("--headless --autopilot --scene Level1 --level 1");
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    ASSERT_TRUE(report["ok"].get<bool>()) << report["errors"].dump();
    EXPECT_TRUE(shownAtEnd(report, "RCCCanvas/LevelCmplete"));
    EXPECT_EQ(report["prefs"]["UnlockedOneWayModeLevels"], 1);
    EXPECT_EQ(report["prefs"]["OneWayLevels"], 1);
    const json& fields = report["snapshots"].back()["player"]["components"]["Autopilot"];
    EXPECT_FALSE(fields.is_null()) << "the car carried the autopilot";
}

TEST_F(AutopilotRun, AScenarioStepHandsTheCarToTheAutopilotAndBack) {
    RunResult r = run(R"({"prefs": {"TwoWayLevels": 1}, "level": 3, "scene": "TwoWayLevel1",
        "ads": {"available": false},
        "steps": [{"wait": 4.5}, {"autopilot": true}, {"wait": 10}, {"snapshot": "driving"},
                  {"autopilot": false}, {"wait": 3}, {"snapshot": "let-go"}]})");
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    // Index 0 is "driving", taken after a wait of 10 under the autopilot; index 1 is "let-go",
    // taken after a wait of 3 without it.
    const json& driving = report["snapshots"][0];
    EXPECT_GT(driving["player"]["speed"].get<double>(), 80);
    EXPECT_GT(driving["controller"]["fields"]["CurrentScore"].get<double>(), 0);
    const json& after = report["snapshots"][1];
    EXPECT_LT(after["player"]["speed"].get<double>(), driving["player"]["speed"].get<double>() - 10)
        << "nobody on the throttle";
}

TEST_F(AutopilotRun, OnlyTheLevelScenesCanBeDrivenByIt) {
    RunResult r = runBinary("--headless --autopilot --scene Sandbox");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Level1"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tv::testing
