#pragma once
// Scene names and build indices. The level controller tells its mode's lists apart by build index.

namespace tv::scenes {

inline constexpr const char* Splash = "SplashScene";  ///< build index 0, the start scene
inline constexpr const char* MainMenuScene = "MainMenuScene";
inline constexpr const char* Level1 = "Level1";
inline constexpr const char* TwoWayLevel1 = "TwoWayLevel1";
inline constexpr const char* RaceLevel1 = "RaceLevel1";
inline constexpr const char* TimeLevel1 = "TimeLevel1";
inline constexpr const char* MenuLive = "MenuLive";
inline constexpr const char* MyScene = "MyScene";
inline constexpr const char* Sandbox = "Sandbox";
inline constexpr const char* TrafficTestRoad = "TrafficTestRoad";

inline constexpr int kSplashIndex = 0;
inline constexpr int kMainMenuIndex = 1;
inline constexpr int kOneWayIndex = 2;
inline constexpr int kTwoWayIndex = 3;
inline constexpr int kRaceIndex = 4;
inline constexpr int kTimeLeftIndex = 5;
inline constexpr int kMenuLiveIndex = 6;
inline constexpr int kMySceneIndex = 7;
inline constexpr int kSandboxIndex = 8;
inline constexpr int kTrafficTestRoadIndex = 9;

}  // namespace tv::scenes
