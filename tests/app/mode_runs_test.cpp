// One level of each mode played end to end on the real level scenes, by scenario: won (or lost
// and then won), and left through Next, Restart and Home.
#include "headless_run.hpp"

namespace tv::testing {
namespace {

// Each test plays one scenario file to its end, then checks the snapshots by label, the event
// names and the saved prefs of that single report.
class ModeRuns : public HeadlessRun {
  protected:
    /// The report of the scenario file `file`, which ran through.
    json playScenario(const std::string& file) {
        const RunResult r = run(scenarioFile(file));
        // A function that returns a value cannot use ASSERT, so a failure is recorded and the
        // caller goes on with whatever was parsed.
        EXPECT_EQ(r.code, 0) << r.err;
        // With exceptions off, unreadable output gives a discarded value; is_object is then false,
        // and the check below prints the start of the output instead of throwing.
        json report = json::parse(r.out, nullptr, false);
        EXPECT_TRUE(report.is_object() && report["ok"].get<bool>()) << r.out.substr(0, 2000);
        return report;
    }
};

// Keeps the order and the repeats, so a test can also count how often an event came.
std::vector<std::string> eventNames(const json& report) {
    std::vector<std::string> names;
    for (const json& e : report["events"])
        names.push_back(e["name"].get<std::string>());
    return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The numbers in event names are shifted against this field by mode: LevelNus 5 goes with oneway6,
// 3 with twoway1 and 4 with racemode1.
int levelNus(const json& snapshot) {
    return snapshot["controller"]["fields"]["LevelNus"].get<int>();
}

TEST_F(ModeRuns, AOneWayLevelIsWonThenNextPlaysTheLevelAfterItAndHomeGoesToTheMenu) {
    const json report = playScenario("oneway_level_next_home.json");
    // A label the report lacks gives a null value here, so it shows up as a failed check or a type
    // error.
    std::map<std::string, json> shot = snapshotsOf(report);
    EXPECT_EQ(shot["completed"]["scene"], "Level1");
    EXPECT_EQ(shot["frozen"]["time_scale"], 0);
    EXPECT_EQ(levelNus(shot["next-level"]), 5);
    EXPECT_EQ(shot["next-level"]["time_scale"], 1);
    EXPECT_GT(shot["driving-next"]["player"]["speed"].get<double>(), 40)
        << "the autopilot drives the next level too";
    EXPECT_EQ(shot["paused"]["time_scale"], 0);
    EXPECT_EQ(shot["menu"]["scene"], "MainMenuScene");
    // The freeze after a win and the pause both set the scale to 0, so the ways out, Next and
    // Home, have to bring it back to 1.
    EXPECT_EQ(shot["menu"]["time_scale"], 1);
    // The pref holds the LevelNus of the level just won: 4, while Next went on to 5.
    EXPECT_EQ(report["prefs"]["UnlockedOneWayModeLevels"], 4);
    // Next told the menu, which opened on its level list and took the note back.
    const json& ui = shot["menu"]["ui"];
    EXPECT_NE(std::find(ui.begin(), ui.end(), "MenuCanvas/LevelSelection"), ui.end());
    EXPECT_EQ(report["prefs"]["Nextbtn"], 0);
    EXPECT_GT(report["prefs"]["TotalScore"].get<int>(), 0);
    const std::vector<std::string> events = eventNames(report);
    for (const char* e :
         {"oneway5_clear_overall", "level_complete_0", "oneway6_next", "oneway6_start", "oneway6_pause"})
        EXPECT_TRUE(contains(events, e)) << e;
}

TEST_F(ModeRuns, ATwoWayLevelIsWonRestartedWonAgainAndLeftForTheMenu) {
    const json report = playScenario("twoway_level_restart_home.json");
    std::map<std::string, json> shot = snapshotsOf(report);
    EXPECT_EQ(levelNus(shot["restarted"]), 3) << "Restart keeps the level";
    EXPECT_EQ(shot["restarted"]["texts"]["RCCCanvas/Countdown"], "3");
    EXPECT_EQ(shot["restarted"]["controller"]["fields"]["CurrentScore"], 0);
    // The flag reads false once the level has been completed; LevelFailedCallOnce works the same
    // way for a loss in the race test.
    EXPECT_TRUE(shot["completed-again"]["controller"]["fields"]["LevelCompleteCallOnce"] == false);
    EXPECT_EQ(shot["menu"]["scene"], "MainMenuScene");
    const std::vector<std::string> events = eventNames(report);
    // One completion before the restart and one after it.
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_complete_1"), 2);
    EXPECT_TRUE(contains(events, "twoway1_restart"));
    EXPECT_EQ(report["prefs"]["UnlockedTwoWayModeLevels"], 3);
}

TEST_F(ModeRuns, ATimeLeftLevelIsWonThroughItsThreeCheckpointsBeforeTheClockRunsOut) {
    const json report = playScenario("timeleft_level_checkpoints_next.json");
    std::map<std::string, json> shot = snapshotsOf(report);
    EXPECT_EQ(shot["start"]["texts"]["RCCCanvas/Checkpoints"], "Total Pionts :0/3");
    const double before = shot["start"]["controller"]["fields"]["timer"].get<double>();
    const double atFirst = shot["first-checkpoint"]["controller"]["fields"]["timer"].get<double>();
    // The clock runs only from the end of the countdown, 4.3 s into the game. From 60 s, say, a
    // checkpoint reached at 24.3 s leaves 60 - 20 + 10 = 50.
    const double elapsed = shot["first-checkpoint"]["game_time"].get<double>() - 4.3;
    EXPECT_NEAR(atFirst, before - elapsed + 10, 0.5) << "the checkpoint gave its 10 s";
    EXPECT_GT(shot["completed"]["controller"]["fields"]["timer"].get<double>(), 0);
    EXPECT_EQ(levelNus(shot["next-level"]), 6);
    EXPECT_EQ(shot["menu"]["scene"], "MainMenuScene");
    EXPECT_EQ(report["prefs"]["UnlockedTimeLeftModeLevels"], 5);
}

TEST_F(ModeRuns, ARaceIsLostToTheRivalsByADriverWhoNeverStartsThenRestartedAndWon) {
    const json report = playScenario("race_level_lose_restart_win.json");
    std::map<std::string, json> shot = snapshotsOf(report);
    EXPECT_EQ(shot["lost"]["controller"]["fields"]["LevelFailedCallOnce"], false);
    // A car that stands still shows that the loss came from the rivals finishing, not from the
    // player's driving.
    EXPECT_LT(shot["lost"]["player"]["speed"].get<double>(), 1) << "never left the start";
    EXPECT_EQ(levelNus(shot["restarted"]), 4);
    EXPECT_EQ(shot["won"]["controller"]["fields"]["LevelCompleteCallOnce"], false);
    EXPECT_EQ(levelNus(shot["next-level"]), 5);
    EXPECT_EQ(shot["menu"]["scene"], "MainMenuScene");
    const std::vector<std::string> events = eventNames(report);
    for (const char* e : {"level_failed_2", "racemode1_fail_1stattempt", "racemode1_restart",
                          "racemode1_clear_overall", "racemode2_next"})
        EXPECT_TRUE(contains(events, e)) << e;
    // Won after the restart, the race with LevelNus 4 is stored just as one won at the first
    // attempt would be in the other modes.
    EXPECT_EQ(report["prefs"]["UnlockedRaceModeLevels"], 4);
}

}  // namespace
}  // namespace tv::testing
