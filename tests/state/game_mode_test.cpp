/*
 * Pins down the fixed strings and numbers of the game modes and the rules that read mode flags and
 * unlocks from the preference store. Stored keys and event names are built from these values, so
 * changing one changes where saved progress is looked up. The store tests each make their own
 * in-memory store, so none sees another's keys.
 */
#include <gtest/gtest.h>

#include "platform/store/pref_store.hpp"
#include "state/game_mode.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

TEST(GameModeTable, GivesEachModesKeysPrefixesAndNumbers) {
    struct Case {
        GameMode mode;
        const char* flag;
        const char* unlock;
        const char* prefix;
        int levelNus, levelNumber, firstLock;
        // Empty for the race mode, which has no threshold for a next mode.
        std::optional<int> threshold;
    };
    const Case cases[] = {
        {GameMode::OneWay, "OneWayLevels", "UnlockedOneWayModeLevels", "oneway", 4, 5, 1, 4},
        {GameMode::TwoWay, "TwoWayLevels", "UnlockedTwoWayModeLevels", "twoway", 5, 3, 3, 6},
        {GameMode::TimeLeft, "TimeLeftLevels", "UnlockedTimeLeftModeLevels", "timeleft", 6, 2, 5, 8},
        {GameMode::Race, "RaceModeLevels", "UnlockedRaceModeLevels", "racemode", 5, 2, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        const GameModeInfo& info = infoOf(c.mode);
        EXPECT_STREQ(info.flagKey, c.flag);
        EXPECT_STREQ(info.unlockKey, c.unlock);
        EXPECT_STREQ(info.eventPrefix, c.prefix);
        // The shift from levelNus differs by mode: one-way 4 becomes 5, while two-way 5 becomes 3.
        EXPECT_EQ(modeLevelNumber(c.mode, c.levelNus), c.levelNumber);
        EXPECT_EQ(info.firstLockIndex, c.firstLock);
        EXPECT_EQ(info.nextModeThreshold, c.threshold);
    }
}

TEST(GameModeTable, OneWayTwoAndTwoWayFiveShareAModeLevelNumber) {
    EXPECT_EQ(modeLevelNumber(GameMode::OneWay, 2), 3);
    EXPECT_EQ(modeLevelNumber(GameMode::TwoWay, 5), 3);
    // The key holds no mode, so both levels lead to the same stored entry.
    EXPECT_EQ(PrefStore::keyWithNumber(keys::FirstAttempt, 3), "FirstAttempt3");
}

TEST(GameModeEvents, NumbersAreWrittenWithoutPadding) {
    // The number written is the mode level number, not levelNus, so one-way 4 appears as 5.
    EXPECT_EQ(modeEventName(GameMode::OneWay, 4, "_clear_overall"), "oneway5_clear_overall");
    EXPECT_EQ(modeEventName(GameMode::OneWay, 7, "_next"), "oneway8_next");
    EXPECT_EQ(modeEventName(GameMode::TimeLeft, 6, "_pause"), "timeleft2_pause");
    EXPECT_EQ(modeEventName(GameMode::Race, 5, "_pause"), "racemode2_pause");
    EXPECT_EQ(modeEventName(GameMode::OneWay, 11, "_start"), "oneway12_start");
}

TEST(ActiveMode, IsTheFirstFlagAtOneAndNoneOnAFreshStore) {
    auto store = PrefStore::inMemory();
    EXPECT_FALSE(activeMode(*store).has_value());
    EXPECT_TRUE(modesWithFlagSet(*store).empty());
    store->setInt(keys::TimeLeftLevels, 1);
    store->setInt(keys::TwoWayLevels, 1);
    store->setInt(keys::OneWayLevels, 2);  // only the value 1 counts
    // The order comes from the modes, not from the writes: time-left was set first, yet two-way
    // wins.
    EXPECT_EQ(activeMode(*store), GameMode::TwoWay);
    EXPECT_EQ(modesWithFlagSet(*store), (std::vector<GameMode>{GameMode::TwoWay, GameMode::TimeLeft}));
}

TEST(UnlockRule, RaisesTheKeyButNeverLowersIt) {
    auto store = PrefStore::inMemory();
    EXPECT_TRUE(recordUnlock(*store, GameMode::OneWay, 5));
    EXPECT_EQ(store->getInt(keys::UnlockedOneWayModeLevels), 5);
    EXPECT_FALSE(recordUnlock(*store, GameMode::OneWay, 3));
    EXPECT_FALSE(recordUnlock(*store, GameMode::OneWay, 5));
    EXPECT_EQ(store->getInt(keys::UnlockedOneWayModeLevels), 5);
    // Lowered by hand to show that the comparison is with the stored value, not with the highest
    // ever recorded, so 3 is a raise again.
    store->setInt(keys::UnlockedOneWayModeLevels, 2);
    EXPECT_TRUE(recordUnlock(*store, GameMode::OneWay, 3));
    EXPECT_EQ(store->getInt(keys::UnlockedOneWayModeLevels), 3);
}

}  // namespace
}  // namespace tv
