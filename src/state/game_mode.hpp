#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class PrefStore;

/// The four traffic-racer modes. The store keeps one 0/1 flag per mode, not one mode value.
enum class GameMode { OneWay, TwoWay, TimeLeft, Race };

/// The steering scheme stored under "Controls".
enum class ControlMode : int { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

/// The fixed per-mode constants.
struct GameModeInfo {
    GameMode mode;
    const char* flagKey;                   ///< 1 while the mode is chosen
    const char* unlockKey;                 ///< highest `LevelNus` completed
    const char* eventPrefix;               ///< analytics prefix of the mode's named events
    int levelNumberOffset;                 ///< mode level number n = `LevelNus` + offset
    int firstLockIndex;                    ///< first level number of the mode in the menu
    std::optional<int> nextModeThreshold;  ///< the next mode opens when the unlock key exceeds this
};

/// The table, in the order the flags are tested: OneWay, TwoWay, TimeLeft, Race.
const std::array<GameModeInfo, 4>& gameModes();
const GameModeInfo& infoOf(GameMode mode);

/// The mode level number under which a level is reported and its first attempt is kept.
int modeLevelNumber(GameMode mode, int levelNus);

/// The first mode whose flag reads 1, in table order; none when no flag does.
std::optional<GameMode> activeMode(const PrefStore& store);
/// Every mode whose flag reads 1, in table order (steps that test all four flags one after another).
std::vector<GameMode> modesWithFlagSet(const PrefStore& store);

/// Completion's unlock rule: stores `levelNus` under the mode's unlock key when the stored value is
/// smaller; never lowers it. Returns true when it wrote.
bool recordUnlock(PrefStore& store, GameMode mode, int levelNus);

/// The named analytics event of a level: prefix + mode level number + suffix ("oneway5_clear_overall").
std::string modeEventName(GameMode mode, int levelNus, const char* suffix);

}  // namespace tv
