#pragma once

namespace tv {

class BuildList;

/// Fills the build list with the game's scenes in their fixed order: the start scene 0,
/// "MainMenuScene" 1, "Level1" 2, "TwoWayLevel1" 3, "RaceLevel1" 4, "TimeLevel1" 5,
/// "MenuLive" 6, "MyScene" 7, the driving "Sandbox" 8 and the traffic drivers "TrafficTestRoad" 9.
void registerGameScenes(BuildList& buildList);

}  // namespace tv
