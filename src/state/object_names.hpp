#pragma once
// Object names and paths that components look up. Paths start at a top-level object.

namespace tv::names {

inline constexpr const char* RCCCanvas = "RCCCanvas";
inline constexpr const char* NextBtnPath = "RCCCanvas/LevelCmplete/NextBtn";
inline constexpr const char* HitsCancelBtnPath = "RCCCanvas/GetExtraHits/CancelBtn";
inline constexpr const char* HitsGetBtnPath = "RCCCanvas/GetExtraHits/GetBtn";
inline constexpr const char* TimeCancelBtnPath = "RCCCanvas/GetExtraTime/CancelBtn";
inline constexpr const char* TimeGetBtnPath = "RCCCanvas/GetExtraTime/GetBtn";
inline constexpr const char* NOSButtobPath = "RCCCanvas/NOSButtob";
inline constexpr const char* HornButton = "HornButton";
inline constexpr const char* Player = "Player";
inline constexpr const char* TurboTruck = "TurboTruck";  ///< matched as part of a name
inline constexpr const char* LeftTurn = "LeftTurn";
inline constexpr const char* RightTurn = "RightTurn";
inline constexpr const char* OpponentPrefix = "Car";           ///< circuit-race opponent i is "Car" + i
inline constexpr const char* TrafficCarPrefix = "TrafficCar";  ///< + the template's index

}  // namespace tv::names
