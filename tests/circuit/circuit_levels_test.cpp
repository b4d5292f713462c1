/*
 * Checks what a win unlocks, which race belongs to a level number and how hard the opponents drive
 * in it. The 144 levels fall into six lists of 24, and the plain tests ask the table functions
 * about them directly. The tests on WinTest go through a loaded race instead: the level number is
 * put into the key store first, since the race takes it from there, and the effects are read from
 * the store or from the opponents' drivers.
 */
#include "circuit/circuit_levels.hpp"

#include <map>

#include "platform/vehicle/computer_driver.hpp"
#include "race_fixture.hpp"

namespace tv::testing {
namespace {

using Store = std::map<std::string, int>;

// Wins level `level` through the race controller over `before`; the keys written, with values.
class WinTest : public RaceTest {
  protected:
    // Stores the earlier progress and the level, then loads the race and completes it without any
    // driving. Keys that are not in before keep the value they had, so a caller that wants a fresh
    // start must reset them itself.
    Store win(int level, const Store& before, int times = 1) {
        for (const auto& [key, value] : before)
            platform().store.setInt(key, value);
        platform().store.setInt(keys::CurrentLevel, level);
        for (int k = 0; k < times; ++k) {
            loadRace(1);
            race().MissionComplete();
        }
        Store after;
        // Keeps the keys of the level lists and the car flags, which have at most four characters;
        // settings and race values drop out.
        for (const auto& [key, value] : platform().store.all())
            if (std::string(key).rfind("Unlocked", 0) == 0 || key.size() <= 4)
                after[key] = value;
        return after;
    }
};

TEST_F(WinTest, AWinOpensTheNextLevelOfItsListAndTheListsAndCarsItUnlocks) {
    struct Case {
        const char* what;
        int level;
        Store before, after;
    };
    // A list moves to the place after the one won: level 55 is place 7 of the medium list, which
    // goes to 8, and level 100 is place 4 of the hard list, which goes to 5. Some wins also open
    // another list at 1 if it is still closed. The last place of a list has nothing after it.
    const Case cases[] = {
        {"level 7 opens the medium list before the easy one moves on",
         7,
         {},
         {{keys::UnlockedMediumModeLevels, 1}, {keys::UnlockedEasyModeLevels, 8}}},
        {"a replay of level 3 never lowers progress",
         3,
         {{keys::UnlockedEasyModeLevels, 10}},
         {{keys::UnlockedEasyModeLevels, 10}}},
        {"level 21 opens the last car", 21, {}, {{keys::L21U, 1}, {keys::UnlockedEasyModeLevels, 22}}},
        {"level 5 opens the flag named after level 6",
         5,
         {},
         {{keys::L6U, 1}, {keys::UnlockedEasyModeLevels, 6}}},
        {"level 55 opens the hard list",
         55,
         {},
         {{keys::UnlockedHardModeLevels, 1}, {keys::UnlockedMediumModeLevels, 8}}},
        {"level 77 opens the hard rally list",
         77,
         {},
         {{keys::UnlockedHardRallyLevels, 1}, {keys::UnlockedMediumModeRallyLevels, 6}}},
        {"an open list is not opened again",
         7,
         {{keys::UnlockedMediumModeLevels, 5}},
         {{keys::UnlockedMediumModeLevels, 5}, {keys::UnlockedEasyModeLevels, 8}}},
        {"level 100 moves the hard list on", 100, {}, {{keys::UnlockedHardModeLevels, 5}}},
        {"level 143 moves the hard rally list on", 143, {}, {{keys::UnlockedHardRallyLevels, 24}}},
        {"level 24 is the last of its list", 24, {}, {}},
        {"level 48 is the last of its list", 48, {}, {}},
        {"level 72 is the last of its list", 72, {}, {}},
        {"level 96 is the last of its list", 96, {}, {}},
        {"level 120 is the last of its list", 120, {}, {}},
        {"level 144 is the last of its list", 144, {}, {}},
        {"a quick race counts for no level", 0, {}, {}},
        {"a number past the lists opens nothing", 145, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the keys left by the case before are set to 0. They stay
        // in the store, which is why a key that the case does not name may be present but has to
        // be 0.
        for (const auto& [key, value] : platform().store.all())
            platform().store.setInt(key, 0);
        const Store after = win(c.level, c.before);
        for (const auto& [key, value] : after) {
            const auto expected = c.after.find(key);
            EXPECT_EQ(value, expected == c.after.end() ? 0 : expected->second) << key;
        }
        // The loop above sees just the keys found in the store; this one catches an expected key
        // that is absent.
        for (const auto& [key, value] : c.after)
            EXPECT_TRUE(after.count(key)) << key;
    }
}

TEST_F(WinTest, WinningLevel29TwiceOpensTheMediumRallyListOnce) {
    Store after = win(29, {}, 1);
    EXPECT_EQ(after[keys::UnlockedMediumModeRallyLevels], 1);
    EXPECT_EQ(after[keys::UnlockedEasyModeRallyLevels], 6);
    // Progress made in the medium rally list since is not set back by the second win.
    platform().store.setInt(keys::UnlockedMediumModeRallyLevels, 4);
    // The empty map leaves the 4 just stored in place. Level 29 is place 5 of its list, so the
    // easy rally list stands at 6 after both wins.
    after = win(29, {}, 1);
    EXPECT_EQ(after[keys::UnlockedMediumModeRallyLevels], 4);
    EXPECT_EQ(after[keys::UnlockedEasyModeRallyLevels], 6);
}

TEST(CircuitLevelsTest, LevelNumbersFallIntoSixListsOf24) {
    EXPECT_FALSE(listOfLevel(0));
    EXPECT_FALSE(listOfLevel(145));
    EXPECT_EQ(*listOfLevel(1), CircuitList::Easy);
    EXPECT_EQ(*listOfLevel(24), CircuitList::Easy);
    EXPECT_EQ(*listOfLevel(25), CircuitList::EasyRally);
    EXPECT_EQ(*listOfLevel(96), CircuitList::MediumRally);
    EXPECT_EQ(*listOfLevel(144), CircuitList::HardRally);
    // Level 121 comes after five full lists, or 120 levels, and is the first of the sixth; 72 is
    // the last of the third.
    EXPECT_EQ(placeInList(121), 1);
    EXPECT_EQ(placeInList(72), 24);
}

TEST(CircuitLevelsTest, TheFullTableGivesEveryLevelARaceOfItsOwnList) {
    struct Case {
        int level;
        RaceParameters values;
    };
    // The values are track, direction, opponents, top speed, torque and traffic speed. An empty
    // last value means that the level sets no traffic speed, as in the rally levels 25, 121 and
    // 144.
    const Case cases[] = {
        {1, {2, 0, 3, 120, 5500, 30}},    {3, {1, 0, 3, 120, 6000, 30}},    {10, {3, 1, 5, 140, 7000, 30}},
        {24, {12, 1, 6, 155, 7000, 30}},  {25, {15, 0, 8, 160, 7000, {}}},  {52, {8, 0, 4, 135, 6500, 18}},
        {108, {7, 1, 5, 150, 90000, 30}}, {121, {15, 0, 5, 160, 9000, {}}}, {144, {24, 0, 8, 160, 10000, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const std::optional<RaceParameters> v = fullTableValues(c.level);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->track, c.values.track);
        EXPECT_EQ(v->reverse, c.values.reverse);
        EXPECT_EQ(v->opponents, c.values.opponents);
        EXPECT_EQ(v->maxSpeed, c.values.maxSpeed);
        EXPECT_EQ(v->maxTorque, c.values.maxTorque);
        EXPECT_EQ(v->trafficSpeed, c.values.trafficSpeed);
    }
    EXPECT_FALSE(fullTableValues(0));
    EXPECT_FALSE(fullTableValues(145));
}

TEST(CircuitLevelsTest, RoadListsRaceRoadTracksAndRallyListsLapCircuitsForwards) {
    for (int level = 1; level <= kCircuitLevels; ++level) {
        SCOPED_TRACE(level);
        const RaceParameters v = *fullTableValues(level);
        const bool rally = infoOf(*listOfLevel(level)).rally;
        // Checking both ranges also catches a track outside 1 to 24: it makes both conditions
        // false, and one of the two lines then fails for either kind of list.
        EXPECT_EQ(v.track >= 13 && v.track <= 24, rally);
        EXPECT_EQ(v.track >= 1 && v.track <= 12, !rally);
        if (rally) {
            EXPECT_EQ(v.reverse, 0);
        }
        EXPECT_EQ(v.trafficSpeed.has_value(), !rally);
        EXPECT_LE(v.opponents, 8);
    }
}

// The opponents push harder level by level: never easier than the level before in the same
// list, clearly harder at the end than at the start, the harder lists no easier at their start.
TEST(CircuitLevelsTest, OpponentsDriveHarderAlongEachList) {
    for (const CircuitListInfo& list : circuitLists()) {
        SCOPED_TRACE(list.title);
        // This follows the loop level by level and ends on the last one, ready for the final
        // comparison. Equal neighbours pass, but the gain of more than 1 in cornering rules out a
        // list that stays flat.
        RivalDriving before = rivalDriving(list.firstLevel);
        for (int place = 2; place <= kLevelsPerList; ++place) {
            const RivalDriving now = rivalDriving(list.firstLevel + place - 1);
            EXPECT_GE(now.cornering, before.cornering) << place;
            EXPECT_GE(now.pace, before.pace) << place;
            EXPECT_GE(now.cornering, 2.5f);
            EXPECT_LE(now.cornering, 8.0f);
            EXPECT_GT(now.pace, 0.5f);
            EXPECT_LE(now.pace, 1.0f);
            before = now;
        }
        const RivalDriving first = rivalDriving(list.firstLevel);
        EXPECT_GT(before.cornering, first.cornering + 1) << "the last level is clearly harder";
    }
    const RivalDriving easy = rivalDriving(1), hard = rivalDriving(97);
    EXPECT_GT(hard.cornering, easy.cornering);
    EXPECT_GT(hard.pace, easy.pace);
    EXPECT_EQ(rivalDriving(0).cornering, RivalDriving{}.cornering) << "outside the table: a middle value";
    EXPECT_EQ(rivalDriving(145).pace, RivalDriving{}.pace);
}

// The race applies the level's opponent driving: the first opponent on the grid drives exactly
// so, each one after it a shade gentler, so that the field spreads out.
TEST_F(WinTest, TheOpponentsDriveAsTheLevelSaysEachAShadeGentlerThanTheOneBefore) {
    // The first and the last level of the easy rally list, both raced on track 1: the driving
    // follows CurrentLevel and not the track.
    for (const int level : {25, 48}) {
        SCOPED_TRACE(level);
        platform().store.setInt(keys::CurrentLevel, level);
        loadRace(1, 0, 3);
        const RivalDriving wanted = rivalDriving(level);
        RivalDriving before = wanted;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(opponent(i), nullptr);
            const auto* driver = opponent(i)->getComponent<ComputerDriver>();
            ASSERT_NE(driver, nullptr);
            if (i == 0) {
                EXPECT_EQ(driver->cornerGrip, wanted.cornering);
                EXPECT_EQ(driver->pace, wanted.pace);
            } else {
                EXPECT_LT(driver->cornerGrip, before.cornering);
                EXPECT_LT(driver->pace, before.pace);
                EXPECT_GT(driver->pace, wanted.pace * 0.8f) << "still racing";
            }
            // The next opponent is compared with the one just before it and not with the level's
            // own values, so the driving must ease off step by step. The lower limit stays tied to
            // the level: the pace has to remain above 80 percent of it.
            before = {driver->cornerGrip, driver->pace};
        }
    }
}

}  // namespace
}  // namespace tv::testing
