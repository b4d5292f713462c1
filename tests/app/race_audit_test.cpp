// The race audit's own parts: which levels --only picks, which car each level is raced in, and
// the table it prints. The races themselves are the circuit race scene's tests.
#include <gtest/gtest.h>

#include "app/race_audit.hpp"

namespace tv::testing {
namespace {

TEST(RaceAudit, OnlyTakesLevelsAndRangesFromOneTo144) {
    struct Case {
        const char* text;
        std::vector<int> levels;  ///< empty: refused
    };
    const Case cases[] = {
        {"3", {3}},          {"3,25-27", {3, 25, 26, 27}},
        {"144", {144}},      {"7-7", {7}},
        {"0", {}},           {"145", {}},
        {"99999999999", {}}, {"5-3", {}},
        {"1-", {}},          {"3;4", {}},
        {"-4", {}},          {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const std::optional<std::vector<int>> levels = parseRaceLevels(c.text, problem);
        if (c.levels.empty()) {
            EXPECT_FALSE(levels);
            EXPECT_FALSE(problem.empty());
        } else {
            ASSERT_TRUE(levels) << problem;
            EXPECT_EQ(*levels, c.levels);
        }
    }
}

TEST(RaceAudit, EachLevelIsRacedInTheBestCarTheLevelsBeforeItOpen) {
    // The cars open with easy levels 5, 10, 14, 18 and 21; the other lists come after the easy one.
    const std::pair<int, int> cases[] = {{1, 0},  {5, 0},  {6, 1},  {10, 1}, {11, 2},
                                         {21, 4}, {22, 5}, {25, 5}, {49, 5}, {144, 5}};
    for (const auto& [level, car] : cases)
        EXPECT_EQ(carUnlockedBefore(level), car) << "level " << level;
}

TEST(RaceAudit, TheTableHasALinePerRaceAndSaysWhenOneCameToNoResult) {
    RaceAuditRow won;
    won.level = 27;
    won.track = 21;
    won.trackName = "21 Triangle Raceway";
    won.opponents = 8;
    won.opponentSpeed = 160;
    won.opponentTorque = 7000;
    won.car = 5;
    won.outcome = "won";
    won.position = 1;
    won.raceTime = 238.4f;
    won.recoveries = 3;
    RaceAuditRow unfinished = won;
    unfinished.level = 98;
    unfinished.reverse = true;
    unfinished.outcome = "unfinished";
    unfinished.position = 0;
    unfinished.recoveries = 0;

    const std::string out = formatRaceAudit({won, unfinished}, RaceAuditOptions{});
    EXPECT_NE(out.find("EASY RALLY        3  21 Triangle Raceway"), std::string::npos) << out;
    EXPECT_NE(out.find("HARD              2  21 Triangle Raceway        rev"), std::string::npos) << out;
    EXPECT_NE(out.find("won           1   238.4      3"), std::string::npos) << out;
    EXPECT_NE(out.find("unfinished    -"), std::string::npos) << out;
    EXPECT_NE(out.find("2 races: 1 won, 0 lost, 1 without a result. NOT every race came to a result."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Stuck cars put back on the track: 3."), std::string::npos) << out;
}

}  // namespace
}  // namespace tv::testing
