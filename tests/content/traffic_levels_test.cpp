/*
 * Tests how the traffic level table is read from JSON, both from the shipped file and from text
 * written in the tests. A load returns a table together with a list of problems, and an empty list
 * means that the text was accepted. The first tests hold the shipped data to the ranges and rising
 * difficulty the game needs, so editing that file can fail them without any code change. The
 * others pin the reader itself: each field reaches its place, a wrong table is refused with a
 * message that names the spot, and the fallback table still has a level for each mode.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/traffic_levels.hpp"

namespace tv::testing {
namespace {

// The path starts from the source directory set at build time, so the tests do not depend on the
// directory they are run from.
const std::string kShipped = std::string(TV_SOURCE_DIR) + "/assets/traffic_levels.json";

// Every range of the level rules' start-up table is reached, with one level to spare.
TEST(TrafficLevels, TheShippedTableHoldsEachModesLevelsNumberedFromItsFirst) {
    const TrafficLevelsLoad load = loadTrafficLevels(kShipped);
    // The message after << is evaluated just when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(load.problems.empty()) << load.problems.front();
    struct Range {
        GameMode mode;
        int first, last;
    };
    // The first level must match exactly, while the last is a minimum: a table may hold more
    // levels than the range asks for, not fewer.
    for (const Range& r : {Range{GameMode::OneWay, 1, 16}, Range{GameMode::TwoWay, 3, 13},
                           Range{GameMode::TimeLeft, 5, 20}, Range{GameMode::Race, 4, 16}}) {
        const TrafficSceneSpec& scene = load.table.of(r.mode);
        SCOPED_TRACE(static_cast<int>(r.mode));
        EXPECT_EQ(scene.firstLevel(), r.first);
        EXPECT_GE(scene.lastLevel(), r.last);
        // Checking both ends is not enough; each number between them must also find a level, which
        // rules out gaps.
        for (int n = scene.firstLevel(); n <= scene.lastLevel(); ++n)
            EXPECT_NE(scene.level(n), nullptr) << n;
    }
    // These modes cannot be played without their own goal: a time limit with checkpoints here, and
    // at least one rival in each race below.
    const TrafficSceneSpec& timed = load.table.of(GameMode::TimeLeft);
    for (const TrafficLevelSpec& level : timed.levels) {
        EXPECT_GT(level.timeLimit, 0);
        EXPECT_TRUE(level.checkpoints);
    }
    for (const TrafficLevelSpec& level : load.table.of(GameMode::Race).levels)
        EXPECT_GT(level.rivals, 0);
    EXPECT_EQ(load.table.of(GameMode::TwoWay).skies.size(), 5u) << "one sky per range of the two-way rule";
}

// Harder along the unlock order: each mode's levels grow longer and busier.
TEST(TrafficLevels, LevelsGrowLongerAndBusierAlongEachMode) {
    const TrafficLevelTable table = loadTrafficLevels(kShipped).table;
    for (const TrafficSceneSpec& scene : table.scenes) {
        SCOPED_TRACE(static_cast<int>(scene.mode));
        // Starts at 1 because each level is compared with the one before it. Equal neighbours
        // pass, so a plateau is allowed but a drop is not.
        for (std::size_t i = 1; i < scene.levels.size(); ++i) {
            EXPECT_GE(scene.levels[i].length, scene.levels[i - 1].length) << scene.levels[i].levelNus;
            EXPECT_GE(scene.levels[i].trafficCars, scene.levels[i - 1].trafficCars)
                << scene.levels[i].levelNus;
        }
        // Hazards come and go from one level to the next, but the later half has more of them.
        const std::size_t half = scene.levels.size() / 2;
        std::size_t early = 0, late = 0;
        for (std::size_t i = 0; i < scene.levels.size(); ++i)
            (i < half ? early : late) += scene.levels[i].hazards.size();
        // Strictly more, so a mode without any hazards fails as well.
        EXPECT_GT(late, early);
    }
}

// The one-way level fills in the optional fields, while the other modes give little more than they
// need. They have to be there because a table that lacks a mode is refused.
TEST(TrafficLevels, ALevelReadsEveryFieldItGives) {
    const TrafficLevelsLoad load = parseTrafficLevels(R"({"modes": [
        {"mode": "OneWay", "lanes": 3, "look": {"sky": "sky_dusk", "scenery": "forest", "ground": [0.1, 0.2, 0.3],
                                               "streetLights": true, "skyTurn": 2},
         "levels": [{"level": 1, "length": 1500, "traffic": 12, "speed": [10, 20], "mix": {"truck": 1},
                     "hazards": [{"kind": "works", "at": 400}, {"kind": "barrier", "at": 900, "lane": 2, "length": 6}],
                     "ramps": [700], "tunnels": [{"at": 200, "length": 150}], "bridges": [{"at": 1100, "length": 90}],
                     "time": 50, "checkpoints": true, "bonus": 7, "startLane": 0, "sky": "sky_night"}]},
        {"mode": "TwoWay", "lanes": 4, "twoWay": true, "skies": ["sky_day"], "levels": [{"level": 3, "oncoming": 5}]},
        {"mode": "TimeLeft", "levels": [{"level": 5}]},
        {"mode": "Race", "levels": [{"level": 4, "rivals": 2, "rivalSpeed": 50}, {"level": 5}]}]})");
    ASSERT_TRUE(load.problems.empty()) << load.problems.front();
    const TrafficSceneSpec& one = load.table.of(GameMode::OneWay);
    EXPECT_EQ(one.look.sky, "sky_dusk");
    EXPECT_EQ(one.look.scenery, Scenery::Forest);
    EXPECT_TRUE(one.look.streetLights);
    EXPECT_FLOAT_EQ(one.look.skyTurn, 2);
    const TrafficLevelSpec& l = one.levels.at(0);
    EXPECT_FLOAT_EQ(l.length, 1500);
    EXPECT_EQ(l.trafficCars, 12);
    EXPECT_FLOAT_EQ(l.trafficSpeedMin, 10);
    EXPECT_FLOAT_EQ(l.trafficSpeedMax, 20);
    EXPECT_FLOAT_EQ(l.mix[static_cast<std::size_t>(TrafficBodyKind::Truck)], 1);
    // The mix names trucks alone, and a body kind that it leaves out gets a weight of 0.
    EXPECT_FLOAT_EQ(l.mix[static_cast<std::size_t>(TrafficBodyKind::Hatch)], 0);
    ASSERT_EQ(l.hazards.size(), 2u);
    EXPECT_EQ(l.hazards[0].kind, HazardKind::RoadWorks);
    // The first hazard gives no lane, which reads as -1; the second gives lane 2 and keeps it.
    EXPECT_EQ(l.hazards[0].lane, -1);
    EXPECT_EQ(l.hazards[1].kind, HazardKind::Barrier);
    EXPECT_EQ(l.hazards[1].lane, 2);
    EXPECT_FLOAT_EQ(l.hazards[1].length, 6);
    EXPECT_EQ(l.rampTrucks, std::vector<float>{700});
    ASSERT_EQ(l.tunnels.size(), 1u);
    EXPECT_FLOAT_EQ(l.tunnels[0].length, 150);
    ASSERT_EQ(l.bridges.size(), 1u);
    EXPECT_FLOAT_EQ(l.timeLimit, 50);
    EXPECT_TRUE(l.checkpoints);
    EXPECT_FLOAT_EQ(l.bonusPerCheckpoint, 7);
    EXPECT_EQ(l.startLane, 0);
    // A level's own sky is kept beside the mode's: the look still says sky_dusk while this level
    // says sky_night.
    EXPECT_EQ(l.sky, "sky_night");
    // The two-way flag has to be set for the five oncoming cars to be accepted; the next test
    // shows the same field refused without it.
    EXPECT_TRUE(load.table.of(GameMode::TwoWay).twoWay);
    EXPECT_EQ(load.table.of(GameMode::TwoWay).levels[0].oncomingCars, 5);
    EXPECT_EQ(load.table.of(GameMode::Race).lastLevel(), 5);
    EXPECT_EQ(load.table.of(GameMode::Race).levels[0].rivals, 2);
}

// A damaged table is refused as a whole and named; the fallback keeps every mode playable.
TEST(TrafficLevels, AWrongTableIsRefusedAsAWholeSayingWhereAndWhy) {
    // Valid entries for the other three modes, so the one-way entry put in front of them is the
    // sole cause of a refusal.
    const std::string good = R"({"mode": "TwoWay", "lanes": 4, "twoWay": true, "levels": [{"level": 3}]},
                               {"mode": "TimeLeft", "levels": [{"level": 5}]}, {"mode": "Race", "levels": [{"level": 4}]})";
    // The second field is a piece of text that the first reported problem must contain, either the
    // place of the error or the reason for it.
    struct Case {
        std::string oneWay;
        const char* mentions;
    };
    // Each row breaks one rule, such as a speed range of 20 down to 10 or a first level numbered
    // 2. To cover a new rule, add a row that is valid in every other respect, or an earlier
    // problem may be reported in its place.
    const Case cases[] = {
        {R"({"mode": "OneWay", "levels": [{"level": 1, "length": 90000}]})", "modes[0].levels[0].length"},
        {R"({"mode": "OneWay", "levels": [{"level": 2}]})", "numbered 1"},
        {R"({"mode": "OneWay", "levels": [{"level": 1}, {"level": 3}]})", "without gaps"},
        {R"({"mode": "OneWay", "levels": []})", "at least one level"},
        {R"({"mode": "OneWay", "levels": [{"level": 1, "speed": [20, 10]}]})", "speed"},
        {R"({"mode": "OneWay", "levels": [{"level": 1, "oncoming": 4}]})", "two-way"},
        {R"({"mode": "OneWay", "levels": [{"level": 1, "hazards": [{"kind": "lava", "at": 400}]}]})", "kind"},
        {R"({"mode": "OneWay", "levels": [{"level": 1, "hazards": [{"kind": "works", "at": 400, "lane": 5}]}]})",
         "lane"},
        {R"({"mode": "OneWay", "levels": [{"level": 1, "ramps": [5000]}]})", "ramps[0]"},
        {R"({"mode": "OneWay", "levels": [{"level": 1, "sky": "sky_purple"}]})", "sky"},
        {R"({"mode": "OneWay", "levels": [{"level": 1, "mix": {"bus": 1}}]})", "bus"},
        {R"({"mode": "OneWay", "look": {"scenery": "moon"}, "levels": [{"level": 1}]})", "scenery"},
        {R"({"mode": "Sideways", "levels": [{"level": 1}]})", "mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oneWay);
        // The one-way entry is joined in first, which is why the expected place begins with
        // modes[0].
        const TrafficLevelsLoad load = parseTrafficLevels(R"({"modes": [)" + c.oneWay + "," + good + "]}");
        ASSERT_FALSE(load.problems.empty());
        EXPECT_NE(load.problems.front().find(c.mentions), std::string::npos) << load.problems.front();
        // The rows with no levels and with levels 1 and 3 make this telling: keeping their data
        // would give a count of 0 or 2, not 1.
        EXPECT_EQ(load.table.of(GameMode::OneWay).levels.size(), 1u) << "the fallback";
    }
    // Text that is not JSON at all must come back as a problem and not as an exception.
    EXPECT_FALSE(parseTrafficLevels("{not json").problems.empty());
    EXPECT_FALSE(parseTrafficLevels(R"({"modes": [)" + good + "]}").problems.empty()) << "one-way is missing";
}

TEST(TrafficLevels, AMissingFileGivesEachModeOnePlainLevelAndSaysSo) {
    const TrafficLevelsLoad load =
        loadTrafficLevels(std::filesystem::temp_directory_path() / "no-such-levels.json");
    // One problem for the file as a whole, not one for each mode.
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("cannot be read"), std::string::npos);
    for (const GameModeInfo& info : gameModes()) {
        const TrafficSceneSpec& scene = load.table.of(info.mode);
        ASSERT_EQ(scene.levels.size(), 1u);
        // The fallback level carries the number at which the mode starts, not 1 throughout, so
        // that it fits the mode's lock numbering.
        EXPECT_EQ(scene.firstLevel(), info.firstLockIndex);
    }
    // Even the plain levels need a goal, or a timed run would have no time and a race no opponent.
    EXPECT_TRUE(load.table.of(GameMode::TimeLeft).levels[0].timeLimit > 0);
    EXPECT_GT(load.table.of(GameMode::Race).levels[0].rivals, 0);
}

}  // namespace
}  // namespace tv::testing
