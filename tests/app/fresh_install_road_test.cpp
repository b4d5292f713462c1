// The whole road of a level from a fresh install, through the real binary: the start scene, the
// menu, the one-way mode, level 1 won, the coins, Home, and the menu with level 2 open.
#include "headless_run.hpp"

namespace tv::testing {
namespace {

using FreshInstall = HeadlessRun;

// Matches the full path exactly, so a drawn child does not make its parent count as drawn.
bool drawn(const json& snapshot, const std::string& path) {
    for (const json& shown : snapshot["ui"])
        if (shown.get<std::string>() == path)
            return true;
    return false;
}

TEST_F(FreshInstall, AFirstLevelIsReachedFromTheStartSceneWonAndTheMenuShowsWhatItEarned) {
    RunResult r = run(scenarioFile("fresh_install_road.json"));
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    ASSERT_TRUE(report["ok"].get<bool>()) << report["errors"].dump();
    // Looking up a label that the scenario did not record gives a null value here, so the mistake
    // shows up only at the checks that read it.
    std::map<std::string, json> shot = snapshotsOf(report);
    const std::string menu = "MenuCanvas/", list = "MenuCanvas/LevelSelection/LevelArea/OneWayLevels/";

    EXPECT_EQ(shot["splash"]["scene"], "SplashScene");
    const json& first = shot["menu-first"];
    // The tolerance accepts 1.95 to 2.55, so a skipped splash fails.
    EXPECT_NEAR(first["game_time"].get<double>(), 2.25, 0.3) << "two seconds of splash, then the load";
    EXPECT_TRUE(drawn(first, menu + "MainPanel"));
    EXPECT_EQ(first["texts"][menu + "TopBar/Balance/TotalScore"], "0");
    const json& modes = shot["one-way-list"];
    EXPECT_TRUE(drawn(modes, menu + "LevelSelection/Modes/TwoWayModeLock")) << "two-way is closed";
    EXPECT_TRUE(drawn(modes, list + "Lock2")) << "level 2 waits for level 1";

    const json& won = shot["completed"];
    EXPECT_EQ(won["scene"], "Level1");
    // The pay is not fixed in advance: whatever the level gave becomes the expected total and menu
    // text. Since the balance began at 0, crediting the win twice would show, for example 600
    // after a pay of 300. The floor of 100 keeps a pay of 0 from passing.
    const int paid = report["prefs"]["GameScore"].get<int>();
    EXPECT_GT(paid, 100);
    EXPECT_EQ(report["prefs"]["TotalScore"], paid);
    EXPECT_EQ(report["prefs"]["UnlockedOneWayModeLevels"], 1);

    const json& again = shot["menu-again"];
    EXPECT_EQ(again["scene"], "MainMenuScene");
    EXPECT_TRUE(drawn(again, menu + "MainPanel")) << "Home leads to the main panel";
    EXPECT_FALSE(drawn(again, menu + "LevelSelection"));
    EXPECT_EQ(again["texts"][menu + "TopBar/Balance/TotalScore"], std::to_string(paid));
    const json& levels = shot["level-list-again"];
    EXPECT_TRUE(drawn(levels, list + "Level2"));
    // A drawn Level2 entry does not prove that it is open, so its lock must be gone too. The lock
    // still on level 3 shows that one win opened one level and not the whole list.
    EXPECT_FALSE(drawn(levels, list + "Lock2")) << "level 2 is open";
    EXPECT_TRUE(drawn(levels, list + "Lock3"));
}

}  // namespace
}  // namespace tv::testing
