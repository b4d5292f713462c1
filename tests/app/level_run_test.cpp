#include <map>

#include "headless_run.hpp"

namespace tv::testing {
namespace {

std::vector<std::string> eventNames(const json& report) {
    std::vector<std::string> names;
    for (const json& e : report["events"])
        names.push_back(e["name"].get<std::string>());
    return names;
}

using WholeLevel = HeadlessRun;

TEST_F(WholeLevel, AOneWayLevelIsPlayedFromTheCountdownToTheNextLevel) {
    RunResult r = run(scenarioFile("level1_full_run.json"));
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    ASSERT_TRUE(report["ok"].get<bool>()) << report["errors"].dump();
    std::map<std::string, json> shot = snapshotsOf(report);

    // The countdown holds the car and the score until it ends, 4.3 s in.
    EXPECT_EQ(shot["three"]["texts"]["RCCCanvas/Countdown"], "3");
    EXPECT_FALSE(shot["start-now"]["controller"]["fields"]["StartScore"].get<bool>());
    EXPECT_NEAR(shot["go"]["game_time"].get<double>(), 4.3, 0.1);
    EXPECT_TRUE(shot["go"]["controller"]["fields"]["StartScore"].get<bool>());

    // Driving scores, and running into a traffic car costs a hit.
    EXPECT_EQ(shot["first-hit"]["controller"]["fields"]["TotalHits"], 4);
    EXPECT_GT(shot["first-hit"]["controller"]["fields"]["CurrentScore"].get<double>(), 0);

    // The destination pays the rounded score into the coins and opens the level.
    const json& completed = shot["completed"];
    const double score = completed["controller"]["fields"]["CurrentScore"].get<double>();
    const int paid = static_cast<int>(std::nearbyint(score));
    EXPECT_GT(paid, 100);
    EXPECT_EQ(completed["texts"]["RCCCanvas/LevelCmplete/LevelScore"], std::to_string(paid));
    EXPECT_EQ(completed["texts"]["RCCCanvas/LevelCmplete/Coins"], std::to_string(100 + paid));
    EXPECT_EQ(completed["listener_volume"], 0);
    EXPECT_EQ(report["prefs"]["TotalScore"], 100 + paid);
    EXPECT_EQ(report["prefs"]["GameScore"], paid);
    EXPECT_EQ(report["prefs"]["UnlockedOneWayModeLevels"], 1);
    EXPECT_EQ(report["prefs"]["FirstAttempt2"], 1);

    // Frozen 1.1 s after the outcome, not before.
    EXPECT_EQ(shot["before-freeze"]["time_scale"], 1);
    EXPECT_EQ(shot["frozen"]["time_scale"], 0);

    // Next: the same scene with the following level, the menu told, the time scale back to 1.
    const json& next = shot["next-level"];
    EXPECT_EQ(next["scene"], "Level1");
    EXPECT_EQ(next["time_scale"], 1);
    EXPECT_EQ(next["controller"]["fields"]["LevelNus"], 2);
    EXPECT_EQ(next["texts"]["RCCCanvas/Countdown"], "3");
    EXPECT_EQ(report["prefs"]["Nextbtn"], 1);

    const std::vector<std::string> events = eventNames(report);
    const std::vector<std::string> expected = {
        "level_start_0",         "oneway2_start",    "oneway2_clear_1stattempt",
        "oneway2_clear_overall", "level_complete_0", "LevelCompleteScreen",
        "oneway3_next",          "level_start_0",    "oneway3_start"};
    EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace tv::testing
