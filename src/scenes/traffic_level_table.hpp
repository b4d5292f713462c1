#pragma once
#include <string>
#include <vector>

#include "state/game_mode.hpp"

namespace tv {

/// One traffic-racer level as its scene builds it. Distances are along the road from the
/// level's start line, in scene units (metres); speeds of traffic in units per second.
struct TrafficLevelSpec {
    int levelNus = 1;               ///< the level's number in its mode's lists
    float length = 1200;            ///< start line to destination
    int trafficCars = 16;           ///< cars travelling the player's way
    int oncomingCars = 0;           ///< cars on the other side of a two-way road
    float trafficSpeedMin = 12;     ///< units per second (about 43 km/h)
    float trafficSpeedMax = 18;     ///< units per second (about 65 km/h)
    std::vector<float> roadWorks;   ///< where a closed lane begins (a crash zone)
    float timeLimit = 0;            ///< seconds; 0 for no time limit
    bool checkpoints = false;       ///< driven along four points: three bonuses, then the finish
    float bonusPerCheckpoint = 10;  ///< seconds a checkpoint adds
    int rivals = 0;                 ///< computer-driven cars racing to the destination
    float rivalTopSpeed = 40;       ///< in the rivals' own speed measure (about 0.48 per km/h)
    float jumpRampAt = 0;           ///< where a ramp truck waits; 0 for none
};

/// The levels of one level scene.
struct TrafficSceneSpec {
    GameMode mode = GameMode::OneWay;
    int lanes = 3;  ///< lanes side by side; on a two-way road half go each way
    bool twoWay = false;
    std::string sky = "sky_day";     ///< the scene's own sky
    std::vector<std::string> skies;  ///< the two-way levels' skies, by their rule
    std::vector<TrafficLevelSpec> levels;
    /// The longest level, for the length of the road.
    float longestLevel() const;
};

/// The levels of each mode's scene: "Level1" one-way, "TwoWayLevel1", "TimeLevel1", "RaceLevel1".
const TrafficSceneSpec& trafficSceneSpec(GameMode mode);

}  // namespace tv
