/*
 * Feeds scenario text and files to the parser and checks the result without running an engine.
 * Text goes through parseScenario and paths through loadScenarioFile; both give a ScenarioParse
 * that holds either a usable scenario or a one-line error. The refusal tests are tables in which a
 * row pairs an input with fragments its error must contain, which ties the refusal to the rule
 * being broken and not to just any failure. Other tests take values at or just inside the limits,
 * so that a rule made too strict shows up as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario.hpp"
#include "support/scratch_dir.hpp"

namespace tv {
namespace {

TEST(ScenarioFile, ReadsTheFullFormatWithComments) {
    // The // after frame_dt is inside the raw string, so it reaches the parser as part of the
    // scenario and shows that comments are accepted.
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
    // The scene is a variant: a string when given by name, an int when given by number. std::get
    // throws if the other kind is held.
    EXPECT_EQ(std::get<std::string>(s.scene), "Level1");
    EXPECT_EQ(s.adsAvailable, true);
    EXPECT_EQ(s.reward, RewardAnswer::Skip);
    ASSERT_EQ(s.steps.size(), 10u);
    // Index 8 is the ninth step, the until, whose timeout sits beside the action in the JSON and
    // is kept on the step itself.
    EXPECT_EQ(s.steps[8].action, ScenarioStep::Action::Until);
    EXPECT_FLOAT_EQ(s.steps[8].timeout, 60);
}

TEST(ScenarioFile, DefaultsFillWhatIsLeftOut) {
    const ScenarioParse parsed = parseScenario("{}");
    ASSERT_TRUE(parsed.ok());
    // With no scene given, the variant holds the number 0.
    EXPECT_EQ(std::get<int>(parsed.scenario.scene), 0);
    EXPECT_EQ(parsed.scenario.level, 0);
    // Left empty, not false, so that "not said" stays distinct from ads being switched off.
    EXPECT_FALSE(parsed.scenario.adsAvailable.has_value());
    EXPECT_TRUE(parsed.scenario.steps.empty());
}

TEST(ScenarioFile, ABadFileIsRefusedWithOneLineNamingTheProblem) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Positions in messages count from 1: the bad second step is "step 2", and an event at frame 9
    // of a 5-frame replay, second in its list, is "event 2". The pref 4294967296 is 2^32, one more
    // than 32 bits can hold. An "any" is refused both when empty and when nested in another, even
    // if the inner condition is valid.
    const Case cases[] = {
        {"{", "JSON"},
        {"[]", "object"},
        {R"({"sede": 1})", "sede"},
        {R"({"sede\nx\u001b": 1})", "sede\\nx\\x1b"},  // a name that would break the line
        {R"({"steps": [{"fly\r": 2}]})", "fly\\r"},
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
        {R"({"steps": [{"autopilot": 1}]})", "autopilot"},
        {R"({"steps": [{"until": {"any": []}}]})", "any"},
        {R"({"steps": [{"until": {"any": [{"any": [{"shown": "A"}]}]}}]})", "any"},
        {R"({"steps": [{"until": {"any": [{"near": "A"}]}}]})", "near"},
        {R"({"screen": [8, 600]})", "screen"},
        {R"({"steps": [{"replay": {"events": []}}]})", "frames"},
        {R"({"steps": [{"replay": {"frames": 5, "keys": []}}]})", "keys"},
        {R"({"steps": [{"replay": {"frames": 5, "events": [[0, "kd", "Nope"]]}}]})", "event 1"},
        {R"({"steps": [{"replay": {"frames": 5, "events": [[0, "kd", "Up"], [9, "ku", "Up"]]}}]})",
         "event 2"},
        {R"({"steps": [{"expect": {}}]})", "expect"},
        {R"({"steps": [{"expect": {"player": [1, 2]}}]})", "player"},
        {R"({"steps": [{"expect": {"controller": {"timer": "soon"}}}]})", "controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScenarioParse parsed = parseScenario(c.text);
        EXPECT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        // JSON decodes the \n in the "sede" row to a real line break, so the parser has to escape
        // the name again before quoting it.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

// Every number is read as a double but used as a float or a frame count: each is refused
// outside the range where that still means what was asked, naming the field and the range.
TEST(ScenarioFile, NumbersOutsideTheirRangeAreRefusedNamingFieldAndRange) {
    struct Case {
        const char* text;
        const char* field;
        const char* range;
    };
    // Rows come in two kinds. Values such as 0.00009, 86400.5 and -10001 lie just past a limit.
    // Others go wrong only on conversion to float: 1e-300 is above zero as a double but becomes 0,
    // and 1e39 exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"frame_dt": 1e-300})", "frame_dt", "0.0001 to 1"},
        {R"({"frame_dt": 0.00009})", "frame_dt", "0.0001 to 1"},
        {R"({"frame_dt": 1.5})", "frame_dt", "0.0001 to 1"},
        {R"({"steps": [{"wait": 1e300}]})", "wait", "0 to 86400"},
        {R"({"steps": [{"wait": 86400.5}]})", "wait", "0 to 86400"},
        {R"({"steps": [{"until": {"shown": "A"}, "timeout": 1e39}]})", "timeout", "at most 86400"},
        {R"({"steps": [{"until": {"shown": "A"}, "timeout": 90000}]})", "timeout", "at most 86400"},
        {R"({"steps": [{"move": {"object": "Player", "to": [1e300, 0, 0]}}]})", "move's to",
         "-10000 to 10000"},
        {R"({"steps": [{"move": {"object": "Player", "to": [0, -10001, 0]}}]})", "move's to",
         "-10000 to 10000"},
        {R"({"steps": [{"set": {"component": "X", "field": "f", "value": 1e39}}]})", "set's value", "3.4e38"},
        {R"({"steps": [{"call": {"component": "X", "op": "Y", "arg": -1e300}}]})", "call's arg", "3.4e38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScenarioParse parsed = parseScenario(c.text);
        // ASSERT leaves the whole test at the first input wrongly accepted, so the rows after it
        // are not tried.
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error.find(c.field), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find(c.range), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(ScenarioFile, NumbersAtTheEdgesOfTheirRangesAreTaken) {
    // The limits are inclusive: 0.0001, 86400 and both -10000 and 10000 are taken as they stand.
    // 3.4e38 is just under the largest float.
    const ScenarioParse parsed = parseScenario(R"({"frame_dt": 0.0001, "steps": [
        {"wait": 86400}, {"until": {"shown": "A"}, "timeout": 86400},
        {"move": {"object": "Player", "to": [-10000, 10000, 0.5]}},
        {"set": {"component": "X", "field": "f", "value": 3.4e38}}]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_FLOAT_EQ(parsed.scenario.frameDt, 0.0001f);
    EXPECT_FLOAT_EQ(parsed.scenario.steps[1].timeout, 86400);
}

TEST(ScenarioFile, AnyFiniteHeadingIsTakenModulo360) {
    // A heading is kept in the range from 0 up to but not including 360, so 360 becomes 0 and 725
    // becomes 725 - 2 * 360 = 5. fmod keeps the sign of its first argument, so negatives need a
    // further 360: -90 gives 270, and -1e20 leaves -280, which gives 80.
    const std::vector<std::pair<double, double>> cases = {{207.5, 207.5},
                                                          {360, 0},
                                                          {-90, 270},
                                                          {725, 5},
                                                          {1e300, std::fmod(1e300, 360.0)},
                                                          {-1e20, std::fmod(-1e20, 360.0) + 360}};
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        // dump() writes a double so that it reads back as the same value, which lets the parser's
        // result be compared with fmod of the original even at 1e300.
        const ScenarioParse parsed =
            parseScenario(R"({"steps": [{"move": {"object": "Player", "to": [0, 0, 0],
                                                   "heading": )" +
                          nlohmann::json(given).dump() + "}}]}");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        // Read from the step's stored arguments: the reduction happens while parsing, before
        // anything runs the move.
        const double heading = parsed.scenario.steps[0].args["heading"].get<double>();
        EXPECT_GE(heading, 0);
        EXPECT_LT(heading, 360);
        EXPECT_NEAR(heading, kept, 1e-9);
    }
}

class ScenarioFileOnDisk : public ::testing::Test {
  protected:
    test::ScratchDir dir_;
};

TEST_F(ScenarioFileOnDisk, WhatIsNotASmallRegularFileIsRefusedInOneLine) {
    // A directory with a .json name, so the name alone cannot get it accepted.
    const std::filesystem::path folder = dir_ / "scenario.json";
    std::filesystem::create_directory(folder);
    const std::filesystem::path pipe = dir_ / "pipe.json";
    // An ordinary open for reading on a pipe without a writer blocks, so the kind of file has to
    // be found out first or this test would hang. The pipe must really exist, or the row would
    // fail with the wrong reason.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path big = dir_ / "big.json";
    // The JSON is 13 bytes and the padding is spaces, so the text stays valid and only its size,
    // 13 bytes over 4 MB, can be the cause of refusal.
    test::writeBytes(big, "{\"steps\": []}" + std::string(4 * 1024 * 1024, ' '));
    // 13 bytes of JSON plus 4 MB less 20 comes to 7 bytes under the limit.
    const std::filesystem::path justUnder = dir_ / "under.json";
    test::writeBytes(justUnder, "{\"steps\": []}" + std::string(4 * 1024 * 1024 - 20, ' '));

    struct Case {
        std::string path;
        const char* mentions;
    };
    // /dev/zero never reaches an end, so reading it whole before checking its size would not
    // finish.
    const Case cases[] = {
        {"/nonexistent/dir/scenario.json", "does not exist"},
        {folder.string(), "is a directory"},
        {pipe.string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {big.string(), "larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ScenarioParse parsed = loadScenarioFile(c.path);
        ASSERT_FALSE(parsed.ok());
        // The message opens with the quoted path and then gives the reason.
        EXPECT_NE(parsed.error.find("cannot read scenario file '" + c.path + "'"), std::string::npos)
            << parsed.error;
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << parsed.error;
        // No mention of JSON means the file was turned away before parsing. The search is
        // case-sensitive, so the .json in the paths does not match.
        EXPECT_EQ(parsed.error.find("JSON"), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
    // The counterpart to the big file: the same content just inside the limit loads, so the size
    // check does not refuse too early.
    EXPECT_TRUE(loadScenarioFile(justUnder.string()).ok());
}

}  // namespace
}  // namespace tv
