// The race audit's own parts: which levels --only picks, which car each level is raced in, the
// table it prints, and that a level's row is the same however the audit is run. The races
// themselves are the circuit race scene's tests.
#include <gtest/gtest.h>

#include "app/race_audit.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "platform/core/engine.hpp"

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

// What a row says of its race, without the speed it was run at.
std::string resultOf(const RaceAuditRow& r) {
    return std::to_string(r.level) + " " + r.trackName + (r.reverse ? " rev " : " fwd ") +
           std::to_string(r.opponents) + " " + std::to_string(r.car) + " " + r.outcome + " " +
           std::to_string(r.position) + " " + std::to_string(r.raceTime) + " " + std::to_string(r.recoveries);
}

std::vector<std::string> resultsOf(const std::vector<RaceAuditRow>& rows) {
    std::vector<std::string> out;
    for (const RaceAuditRow& r : rows)
        out.push_back(resultOf(r));
    return out;
}

// Two short races (about 55 and 75 s) on different tracks. Raced one after the other on one engine,
// the second came out 1.3 s slower than on its own: something the first race left in the engine
// changed it.
const std::vector<int> kShortLevels = {1, 5};

TEST(RaceAudit, ALevelsRowIsTheSameAloneAfterOtherRacesAndOverSeveralProcesses) {
    const RaceAuditOptions options;
    std::size_t calls = 0;
    const auto count = [&calls](const RaceAuditRow&, std::size_t) { ++calls; };
    const std::vector<RaceAuditRow> inTurn = raceLevels(kShortLevels, options, 1, count);
    ASSERT_EQ(inTurn.size(), 2u);
    EXPECT_EQ(calls, 2u);
    for (const RaceAuditRow& r : inTurn)
        EXPECT_TRUE(r.decided()) << resultOf(r);
    // Level 5 raced on its own, as `--only 5` races it, is the row it had after level 1.
    const std::vector<RaceAuditRow> alone = raceLevels({5}, options, 1, count);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(resultOf(alone[0]), resultOf(inTurn[1]));
    // Each race in a process of its own: the same rows, in the order asked.
    calls = 0;
    const std::vector<RaceAuditRow> forked = raceLevels(kShortLevels, options, 2, count);
    EXPECT_EQ(calls, 2u);
    EXPECT_EQ(resultsOf(forked), resultsOf(inTurn));
}

TEST(RaceAudit, ARaceAfterAnotherOnOneEngineEqualsTheRaceOnAFreshOne) {
    // A player racing twice in a session races the second time on a used engine: the first race
    // must leave nothing behind (in the physics world, in game time's rounding) that changes it.
    const RaceAuditOptions options;
    TemporaryDataDir scratch;
    GameSetup setup;
    setup.dataDir = scratch.path();
    setup.seed = options.seed;
    setup.adsAvailable = false;
    const std::unique_ptr<Engine> used = createGameEngine(setup);
    const RaceAuditRow before = auditRace(*used, kShortLevels[0], options);
    ASSERT_TRUE(before.decided()) << resultOf(before);
    RaceAuditRow after = auditRace(*used, kShortLevels[1], options);
    const RaceAuditRow alone = raceAlone(kShortLevels[1], options);
    after.trackName = alone.trackName;
    ASSERT_TRUE(alone.decided()) << resultOf(alone);
    EXPECT_EQ(after.raceTime, alone.raceTime);
    EXPECT_EQ(resultOf(after), resultOf(alone));
}

}  // namespace
}  // namespace tv::testing
