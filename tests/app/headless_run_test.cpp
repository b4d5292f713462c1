#include "headless_run.hpp"

namespace tv::testing {
namespace {

TEST_F(HeadlessRun, AScenarioThatRanExitsZeroWithAReport) {
    RunResult r = run(R"({"prefs": {"TotalScore": 40}, "steps": [{"frames": 3}, {"snapshot": "early"},
                   {"until": {"scene": "MainMenuScene"}, "timeout": 5}]})");
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    EXPECT_TRUE(report["ok"].get<bool>());
    EXPECT_EQ(report["prefs"]["TotalScore"], 40);
    ASSERT_EQ(report["snapshots"].size(), 2u);
    EXPECT_EQ(report["snapshots"][0]["label"], "early");
    EXPECT_EQ(report["snapshots"][0]["frame"], 3);
    EXPECT_EQ(report["snapshots"][1]["label"], "end");
    EXPECT_EQ(report["snapshots"][1]["scene"], "MainMenuScene");
}

TEST_F(HeadlessRun, AFailingStepIsReportedWithExitCodeOne) {
    struct Case {
        const char* steps;
        const char* mentions;
    };
    const Case cases[] = {
        {R"([{"until": {"scene": "Level1"}, "timeout": 0.5}])", "timed out"},
        {R"([{"press": "RCCCanvas/NoSuchButton"}])", "no such object"},
        {R"([{"call": {"component": "GameMangerScript", "op": "Pausebutton"}}])", "GameMangerScript"},
        {R"([{"call": {"component": "PlaceholderFlow", "op": "Fly"}}])", "Fly"},
        {R"([{"set": {"component": "PlaceholderFlow", "field": "delay", "value": "soon"}}])", "delay"},
        {R"([{"move": {"object": "tag:Nothing", "to": [0, 0, 0]}}])", "tag:Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        RunResult r = run(std::string(R"({"steps": )") + c.steps + "}");
        EXPECT_EQ(r.code, 1) << r.err;
        const json report = json::parse(r.out);
        EXPECT_FALSE(report["ok"].get<bool>());
        ASSERT_EQ(report["errors"].size(), 1u);
        EXPECT_NE(report["errors"][0]["message"].get<std::string>().find(c.mentions), std::string::npos)
            << report["errors"][0];
        EXPECT_EQ(report["snapshots"].back()["label"], "end");
    }
}

TEST_F(HeadlessRun, BadFilesAndArgumentsExitTwoWithOneLine) {
    RunResult badJson = run("{ not json");
    EXPECT_EQ(badJson.code, 2);
    EXPECT_TRUE(badJson.out.empty());
    EXPECT_NE(badJson.err.find("not valid JSON"), std::string::npos);
    EXPECT_EQ(std::count(badJson.err.begin(), badJson.err.end(), '\n'), 1);

    RunResult badScene = run(R"({"scene": "Atlantis"})");
    EXPECT_EQ(badScene.code, 2);
    EXPECT_NE(badScene.err.find("Atlantis"), std::string::npos);

    RunResult badSeed = run("{}", "--seed banana");
    EXPECT_EQ(badSeed.code, 2);
    EXPECT_NE(badSeed.err.find("--seed"), std::string::npos);
}

TEST_F(HeadlessRun, ProgressCarriesOverWithADataDirAndNotWithout) {
    const fs::path data = dir_ / "data";
    const std::string write =
        R"({"steps": [{"set": {"component": "PlaceholderFlow", "field": "delay", "value": 9}}],
                                  "prefs": {"TotalScore": 500}})";
    ASSERT_EQ(run(write, "--data-dir " + data.string()).code, 0);
    RunResult again = run(R"({"prefs": {"Controls": 2}})", "--data-dir " + data.string());
    ASSERT_EQ(again.code, 0) << again.err;
    const json report = json::parse(again.out);
    EXPECT_EQ(report["prefs"]["TotalScore"], 500);
    EXPECT_EQ(report["prefs"]["Controls"], 2);
    RunResult fresh = run(R"({})");
    ASSERT_EQ(fresh.code, 0);
    EXPECT_FALSE(json::parse(fresh.out)["prefs"].contains("TotalScore"));
}

TEST_F(HeadlessRun, ADamagedStoreIsMovedAsideReportedAndReplacedByAFreshOne) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    std::ofstream(data / "prefs.sqlite") << "this is not a database, but it was the player's progress";
    RunResult r = run(R"({"prefs": {"TotalScore": 7}})", "--data-dir " + data.string());
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    ASSERT_TRUE(report.contains("notices"));
    EXPECT_NE(report["notices"][0].get<std::string>().find("damaged"), std::string::npos)
        << report["notices"];
    EXPECT_EQ(report["prefs"]["TotalScore"], 7);
    int movedAside = 0;
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) {
            ++movedAside;
            std::ifstream in(entry.path());
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, "this is not a database, but it was the player's progress");
        }
    EXPECT_EQ(movedAside, 1);
}

TEST_F(HeadlessRun, TheReportGoesToAFileWhenAsked) {
    const fs::path out = dir_ / "report.json";
    RunResult r = run(R"({"steps": [{"frames": 1}]})", "--report " + out.string());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    std::ifstream in(out);
    const json report = json::parse(in);
    EXPECT_TRUE(report["ok"].get<bool>());
    RunResult unwritable = run(R"({})", "--report /nonexistent/dir/report.json");
    EXPECT_EQ(unwritable.code, 2);
}

}  // namespace
}  // namespace tv::testing
