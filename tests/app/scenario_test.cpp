#include <gtest/gtest.h>

#include "app/scenario.hpp"

namespace tv {
namespace {

TEST(ScenarioFile, ReadsTheFullFormatWithComments) {
    const ScenarioParse parsed = parseScenario(R"({
        "seed": 1, "frame_dt": 0.0166667,            // real seconds per frame
        "prefs": {"OneWayLevels": 1}, "level": 3, "scene": "Level1",
        "ads": {"available": true, "reward": "skip"},
        "steps": [ {"wait": 2.5}, {"frames": 3}, {"press": "RCCCanvas/NOSButtob"},
                   {"call": {"component": "GameMangerScript", "op": "Pausebutton", "arg": 3}},
                   {"set": {"component": "GameMangerScript", "field": "timer", "value": 65.4}},
                   {"hold": {"throttle": 1, "brake": 0, "steer": 0}}, {"key": "Escape"},
                   {"move": {"object": "Player", "to": [0, 1, 50], "heading": 207.5}},
                   {"until": {"shown": "RCCCanvas/LevelCmplete"}, "timeout": 60},
                   {"snapshot": "after-go"} ] })");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Scenario& s = parsed.scenario;
    EXPECT_EQ(s.seed, 1u);
    EXPECT_FLOAT_EQ(s.frameDt, 0.0166667f);
    ASSERT_EQ(s.prefs.size(), 1u);
    EXPECT_EQ(s.prefs[0].first, "OneWayLevels");
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(std::get<std::string>(s.scene), "Level1");
    EXPECT_EQ(s.adsAvailable, true);
    EXPECT_EQ(s.reward, RewardAnswer::Skip);
    ASSERT_EQ(s.steps.size(), 10u);
    EXPECT_EQ(s.steps[8].action, ScenarioStep::Action::Until);
    EXPECT_FLOAT_EQ(s.steps[8].timeout, 60);
}

TEST(ScenarioFile, DefaultsFillWhatIsLeftOut) {
    const ScenarioParse parsed = parseScenario("{}");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(std::get<int>(parsed.scenario.scene), 0);
    EXPECT_EQ(parsed.scenario.level, 0);
    EXPECT_FALSE(parsed.scenario.adsAvailable.has_value());
    EXPECT_TRUE(parsed.scenario.steps.empty());
}

TEST(ScenarioFile, ABadFileIsRefusedWithOneLineNamingTheProblem) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"{", "JSON"},
        {"[]", "object"},
        {R"({"sede": 1})", "sede"},
        {R"({"seed": -4})", "seed"},
        {R"({"frame_dt": 0})", "frame_dt"},
        {R"({"prefs": {"TotalScore": 4294967296}})", "TotalScore"},
        {R"({"prefs": {"TotalScore": 1.5}})", "TotalScore"},
        {R"({"ads": {"reward": "maybe"}})", "reward"},
        {R"({"scene": -1})", "scene"},
        {R"({"steps": {}})", "list"},
        {R"({"steps": [{"wait": 1}, {"fly": 2}]})", "step 2"},
        {R"({"steps": [{"wait": 1, "frames": 2}]})", "two actions"},
        {R"({"steps": [{"wait": -1}]})", "wait"},
        {R"({"steps": [{"wait": 1, "timeout": 3}]})", "timeout"},
        {R"({"steps": [{"until": {"shown": "A"}, "timeout": 0}]})", "timeout"},
        {R"({"steps": [{"until": {"near": "A"}}]})", "near"},
        {R"({"steps": [{"until": {"pref": {"key": "K"}}}]})", "pref"},
        {R"({"steps": [{"hold": {"throttle": 2}}]})", "throttle"},
        {R"({"steps": [{"hold": {"gas": 1}}]})", "gas"},
        {R"({"steps": [{"move": {"object": "Player", "to": [1, 2]}}]})", "move"},
        {R"({"steps": [{"call": {"component": "X"}}]})", "call"},
        {R"({"steps": [{"call": {"component": "X", "op": "Y", "arg": [1]}}]})", "arg"},
        {R"({"steps": [{"set": {"component": "X", "field": "f"}}]})", "set"},
        {R"({"steps": [{"press": ""}]})", "press"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScenarioParse parsed = parseScenario(c.text);
        EXPECT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(ScenarioFile, AMissingFileIsAnError) {
    const ScenarioParse parsed = loadScenarioFile("/nonexistent/dir/scenario.json");
    EXPECT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace tv
