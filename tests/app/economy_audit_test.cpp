/*
 * Checks the coin arithmetic of the audit from the bottom up: the score of one driven road, the
 * levels that the unlock order lets through, then the wins that each price takes. Those tests use
 * small invented levels and prices, so the expected numbers can be worked out by hand. The last
 * test instead runs the built binary and checks its exit code and printed text against the titles
 * in garage.json.
 */
#include "app/economy_audit.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>

#include "content/car_models.hpp"
#include "content/garage_lineup.hpp"

namespace tv {
namespace {

TEST(EconomyAudit, ALevelPaysThePointsOfTheSpeedTierTheAutopilotCruisesIn) {
    struct Case {
        float cruiseKmh;
        float perSecondAtCruise;
    };
    for (const Case c : {Case{49, 0}, Case{50, 8}, Case{120, 12}, Case{150, 20}, Case{210, 25}}) {
        SCOPED_TRACE(c.cruiseKmh);
        // Instant acceleration: the whole road at cruise.
        const AuditDriving driving{c.cruiseKmh, 1e6f};
        // Dividing by 3.6 turns km/h into m/s: at 120 the 3000 m take 90 s, which at 12 points a
        // second should score about 1080, give or take 1.1. At 49, just below the first paying
        // tier, only 0.5 is allowed.
        const float seconds = 3000 / (c.cruiseKmh / 3.6f);
        EXPECT_NEAR(autopilotScore(3000, driving), seconds * c.perSecondAtCruise,
                    c.perSecondAtCruise * 0.05f + 0.5f);
    }
    EXPECT_GT(autopilotScore(2000, {140, 3}), autopilotScore(1000, {140, 3})) << "a longer road pays more";
}

TEST(EconomyAudit, OnlyLevelsBehindOpenGatesCount) {
    // Only the one-way count varies, so it alone decides whether the later gates open. The second
    // field rises by one per level within a mode, which is where the stored maxima of 8 and 9 used
    // below come from.
    auto levels = [](int oneWayCount) {
        std::vector<AuditLevel> all;
        for (int i = 0; i < oneWayCount; ++i)
            all.push_back({GameMode::OneWay, 1 + i, 1000});
        for (int i = 0; i < 6; ++i)
            all.push_back({GameMode::TwoWay, 3 + i, 1000});
        for (int i = 0; i < 5; ++i)
            all.push_back({GameMode::TimeLeft, 5 + i, 1000});
        all.push_back({GameMode::Race, 4, 1000});
        return all;
    };
    // Four one-way levels store at most 4, which keeps two-way shut, and with it everything after.
    EXPECT_EQ(reachableInUnlockOrder(levels(4)).size(), 4u);
    // Five open two-way; its six store up to 8, past its gate of 6; time-left's five store 9, past 8.
    const std::vector<AuditLevel> open = reachableInUnlockOrder(levels(5));
    ASSERT_EQ(open.size(), 5u + 6u + 5u + 1u);
    EXPECT_EQ(open.front().mode, GameMode::OneWay);
    EXPECT_EQ(open[5].mode, GameMode::TwoWay);
    EXPECT_EQ(open.back().mode, GameMode::Race);
}

TEST(EconomyAudit, EachCarCountsTheWinsUntilTheBalanceCoversItsPrice) {
    GarageLineup lineup;
    for (const char* make : {"Hatch", "Sedan", "Van", "Coupe", "Super"})
        lineup.cars.push_back({findCarModel(make), make, "", 0});
    lineup.cars[1].price = 999;  // free whatever the list says
    lineup.cars[3].price = 500;
    lineup.cars[4].price = 100000;
    const std::vector<AuditLevel> levels(4, AuditLevel{GameMode::OneWay, 1, 1000});
    const AuditDriving driving{120, 1e6f};
    const int perLevel = autopilotScore(1000, driving);
    // At 120 km/h the 1000 m take 30 s and pay about 360. These bounds fix the win counts below:
    // one win stays under 500, while two pass it.
    ASSERT_GT(perLevel, 250);
    ASSERT_LT(perLevel, 500);
    const EconomyAudit audit = auditEconomy(levels, lineup, driving);
    EXPECT_EQ(audit.totalCoins, 4LL * perLevel);
    EXPECT_EQ(audit.cars[1].price, 0);
    EXPECT_EQ(audit.cars[1].winsToBuy, 0);
    EXPECT_EQ(audit.cars[3].winsToBuy, 2);
    // The other cars up to this one cost nothing, so owning them all takes no more wins than
    // buying this one.
    EXPECT_EQ(audit.cars[3].winsToOwnAll, 2);
    // Four levels pay less than 2000 together, far below 100000, so there is no win count at all.
    EXPECT_FALSE(audit.cars[4].winsToBuy.has_value());
    EXPECT_FALSE(audit.everyCarReachable);
    EXPECT_NE(formatEconomyAudit(audit, levels, driving, "Vela").find("never"), std::string::npos);
}

// The shipped garage against the game's levels, as the command line prints it: every car can
// be bought from coins won in levels alone.
TEST(EconomyAudit, TheShippedGarageIsWithinReachOfTheLevelsWithoutVideos) {
    FILE* pipe = popen((std::string(TV_TORVANTA_BIN) + " --headless --audit-economy 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    // Drains the output before pclose, since closing the pipe early could kill a child that is
    // still writing.
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("Every car can be bought without videos."), std::string::npos) << out;
    const GarageLineup lineup =
        loadGarageLineup(std::filesystem::path(TV_SOURCE_DIR) / "assets" / "garage.json").lineup;
    for (const GarageCar& car : lineup.cars)
        EXPECT_NE(out.find(car.title), std::string::npos) << car.title;
    // The report prints this word for a car out of reach, as the test above shows.
    EXPECT_EQ(out.find("never"), std::string::npos) << out;
}

}  // namespace
}  // namespace tv
