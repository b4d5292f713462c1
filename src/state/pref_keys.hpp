#pragma once
// Every key of the preference store, by the name the store files use.

namespace tv::keys {

// Traffic-racer progress and hand-over from the menu to a level.
inline constexpr const char* OneWayLevels = "OneWayLevels";
inline constexpr const char* TwoWayLevels = "TwoWayLevels";
inline constexpr const char* TimeLeftLevels = "TimeLeftLevels";
inline constexpr const char* RaceModeLevels = "RaceModeLevels";
inline constexpr const char* SelectedVehicle = "SelectedVehicle";  ///< also the prefix of "bought" flags
inline constexpr const char* TotalScore = "TotalScore";
inline constexpr const char* GameScore = "GameScore";
inline constexpr const char* CompleteScore = "CompleteScore";
inline constexpr const char* DoubleScore = "DoubleScore";
inline constexpr const char* UnlockedOneWayModeLevels = "UnlockedOneWayModeLevels";
inline constexpr const char* UnlockedTwoWayModeLevels = "UnlockedTwoWayModeLevels";
inline constexpr const char* UnlockedTimeLeftModeLevels = "UnlockedTimeLeftModeLevels";
inline constexpr const char* UnlockedRaceModeLevels = "UnlockedRaceModeLevels";
inline constexpr const char* FirstAttempt = "FirstAttempt";  ///< prefix; the mode level number follows
inline constexpr const char* Nextbtn = "Nextbtn";
inline constexpr const char* Ftime = "Ftime";
inline constexpr const char* blinkbtnOff = "blinkbtnOff";
// A grant hook of the garage that nothing in the game writes.
inline constexpr const char* level3 = "level3";
inline constexpr const char* VUnlock = "VUnlock";

// Settings. The two switches store 0 for "on".
inline constexpr const char* Controls = "Controls";
inline constexpr const char* SoundControl = "SoundControl";
inline constexpr const char* VibrationControl = "VibrationControl";

// Advertising service: availability and the two mailboxes.
inline constexpr const char* playServicescheck = "playServicescheck";
inline constexpr const char* RewardAdCallDB = "RewardAdCallDB";
inline constexpr const char* RewardWacthed = "RewardWacthed";

// Circuit race.
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr const char* TrackNumber = "TrackNumber";
inline constexpr const char* Reverse = "Reverse";
inline constexpr const char* TotalOpponents = "TotalOpponents";
inline constexpr const char* MaxSpeed = "MaxSpeed";
inline constexpr const char* MaxTourque = "MaxTourque";
inline constexpr const char* AiMaxSpeed = "AiMaxSpeed";
inline constexpr const char* UnlockedEasyModeLevels = "UnlockedEasyModeLevels";
inline constexpr const char* UnlockedEasyModeRallyLevels = "UnlockedEasyModeRallyLevels";
inline constexpr const char* UnlockedMediumModeLevels = "UnlockedMediumModeLevels";
inline constexpr const char* UnlockedMediumModeRallyLevels = "UnlockedMediumModeRallyLevels";
inline constexpr const char* UnlockedHardModeLevels = "UnlockedHardModeLevels";
inline constexpr const char* UnlockedHardRallyLevels = "UnlockedHardRallyLevels";
inline constexpr const char* L6U = "L6U";
inline constexpr const char* L10U = "L10U";
inline constexpr const char* L14U = "L14U";
inline constexpr const char* L18U = "L18U";
inline constexpr const char* L21U = "L21U";

// The values of "RewardWacthed" are the advertising service's: kRewardNone, kRewardEarned and
// kRewardNotEarned (platform/services/ads_service.hpp).

}  // namespace tv::keys
