/*
 * Keeps the constants of the four modes in one table and answers questions about flags, unlocks
 * and level numbers from it. Functions that are given a mode index the table directly, and those
 * that look for one scan it in order.
 */
#include "state/game_mode.hpp"

#include "platform/store/pref_store.hpp"
#include "state/pref_keys.hpp"

namespace tv {

const std::array<GameModeInfo, 4>& gameModes() {
    static const std::array<GameModeInfo, 4> table{{
        {GameMode::OneWay, keys::OneWayLevels, keys::UnlockedOneWayModeLevels, "oneway", +1, 1, 4},
        {GameMode::TwoWay, keys::TwoWayLevels, keys::UnlockedTwoWayModeLevels, "twoway", -2, 3, 6},
        {GameMode::TimeLeft, keys::TimeLeftLevels, keys::UnlockedTimeLeftModeLevels, "timeleft", -4, 5, 8},
        {GameMode::Race, keys::RaceModeLevels, keys::UnlockedRaceModeLevels, "racemode", -3, 4, std::nullopt},
    }};
    return table;
}

const GameModeInfo& infoOf(GameMode mode) {
    // Rows must stay in the order of the enum, since its value is the index.
    return gameModes()[static_cast<std::size_t>(mode)];
}

int modeLevelNumber(GameMode mode, int levelNus) {
    // Two-way level 3 gives 3 - 2 = 1, and race level 6 gives 6 - 3 = 3.
    return levelNus + infoOf(mode).levelNumberOffset;
}

std::optional<GameMode> activeMode(const PrefStore& store) {
    for (const GameModeInfo& info : gameModes())
        if (store.getInt(info.flagKey) == 1)
            return info.mode;
    return std::nullopt;
}

std::vector<GameMode> modesWithFlagSet(const PrefStore& store) {
    std::vector<GameMode> modes;
    for (const GameModeInfo& info : gameModes())
        if (store.getInt(info.flagKey) == 1)
            modes.push_back(info.mode);
    return modes;
}

bool recordUnlock(PrefStore& store, GameMode mode, int levelNus) {
    const char* key = infoOf(mode).unlockKey;
    // An equal number also counts as recorded, so finishing the highest level again writes nothing
    // and returns false.
    if (store.getInt(key) >= levelNus)
        return false;
    store.setInt(key, levelNus);
    return true;
}

std::string modeEventName(GameMode mode, int levelNus, const char* suffix) {
    return std::string(infoOf(mode).eventPrefix) + std::to_string(modeLevelNumber(mode, levelNus)) + suffix;
}

}  // namespace tv
