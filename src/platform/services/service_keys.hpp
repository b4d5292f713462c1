#pragma once
// Store keys through which the game and the advertising service talk. The spellings are the
// ones saved games already carry; they must not be corrected.

namespace tv {

/// Request mailbox: the game writes 1 to ask for a rewarded video; the service clears it to 0.
inline constexpr const char* kRewardRequestKey = "RewardAdCallDB";
/// Result mailbox: 0 nothing pending, 1 reward earned, 2 not earned. The consumer writes 0.
inline constexpr const char* kRewardResultKey = "RewardWacthed";
/// 1 once the availability check found that adverts can be shown on this device; never reset.
inline constexpr const char* kAdsAvailableKey = "playServicescheck";

/// Values of the result mailbox.
inline constexpr int kRewardNone = 0;
inline constexpr int kRewardEarned = 1;
inline constexpr int kRewardNotEarned = 2;

}  // namespace tv
