#include "scenes/traffic_level_table.hpp"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

// Six levels a mode, so that clearing a mode's fifth level opens the next mode in the menu. Level
// numbers are those the menu hands over: one-way from 1, two-way from 3, race from 4, time-left
// from 5. Each level is a little longer and busier than the one before.
constexpr int kLevelsPerMode = 6;

TrafficSceneSpec oneWay() {
    TrafficSceneSpec s;
    s.mode = GameMode::OneWay;
    s.lanes = 3;
    s.sky = "sky_day";
    TrafficLevelSpec first;
    first.levelNus = 1;
    first.length = 1100;
    first.trafficCars = 20;
    first.roadWorks = {620};
    TrafficLevelSpec second = first;
    second.levelNus = 2;
    second.length = 1400;
    second.trafficCars = 28;
    second.trafficSpeedMin = 13;
    second.trafficSpeedMax = 20;
    second.roadWorks = {450, 1050};
    TrafficLevelSpec third = second;
    third.levelNus = 3;
    third.length = 1700;
    third.trafficCars = 30;
    third.roadWorks = {500, 980, 1400};
    third.jumpRampAt = 760;
    s.levels = {first, second, third};
    // Then longer roads, more traffic, a lane closed every 450 m or so, and a ramp now and then.
    for (int i = 3; i < kLevelsPerMode; ++i) {
        TrafficLevelSpec level = third;
        level.levelNus = 1 + i;
        level.length = 1700 + 200.0f * static_cast<float>(i - 2);
        level.trafficCars = 30 + 2 * (i - 2);
        level.roadWorks.clear();
        for (float at = 480; at < level.length - 250; at += 450)
            level.roadWorks.push_back(at);
        level.jumpRampAt = i % 2 == 1 ? 0 : 760;
        s.levels.push_back(level);
    }
    return s;
}

TrafficSceneSpec twoWay() {
    TrafficSceneSpec s;
    s.mode = GameMode::TwoWay;
    s.lanes = 4;
    s.twoWay = true;
    s.sky = "sky_day";
    s.skies = {"sky_evening", "sky_dusk", "sky_night", "sky_overcast", "sky_dawn"};
    for (int i = 0; i < kLevelsPerMode; ++i) {
        TrafficLevelSpec level;
        level.levelNus = 3 + i;
        level.length = 1200 + 200.0f * i;
        level.trafficCars = 14 + 3 * i;
        level.oncomingCars = 16 + 3 * i;
        level.roadWorks = {700.0f + 100 * i};
        s.levels.push_back(level);
    }
    return s;
}

TrafficSceneSpec timeLeft() {
    TrafficSceneSpec s;
    s.mode = GameMode::TimeLeft;
    s.lanes = 3;
    s.sky = "sky_evening";
    for (int i = 0; i < kLevelsPerMode; ++i) {
        TrafficLevelSpec level;
        level.levelNus = 5 + i;
        level.length = i < 3 ? 1300 + 250.0f * i : 1800 + 120.0f * static_cast<float>(i - 2);
        level.trafficCars = 22 + 3 * i;
        // The later, longer roads ask the same pace of the player, about 105 km/h with the bonuses.
        level.timeLimit = i < 3 ? 32 - 2.0f * i : std::floor(level.length / 30) - 28;
        level.checkpoints = true;
        level.bonusPerCheckpoint = 10;
        s.levels.push_back(level);
    }
    return s;
}

TrafficSceneSpec race() {
    TrafficSceneSpec s;
    s.mode = GameMode::Race;
    s.lanes = 3;
    s.sky = "sky_overcast";
    for (int i = 0; i < kLevelsPerMode; ++i) {
        TrafficLevelSpec level;
        level.levelNus = 4 + i;
        level.length = 1300 + 200.0f * i;
        level.trafficCars = 16 + 3 * i;
        level.rivals = 2 + (i > 0 ? 1 : 0);
        level.rivalTopSpeed = 44 + (i < 3 ? 2.0f * i : 4 + 0.5f * (i - 2));
        s.levels.push_back(level);
    }
    return s;
}

}  // namespace

float TrafficSceneSpec::longestLevel() const {
    float longest = 0;
    for (const TrafficLevelSpec& level : levels)
        longest = std::max(longest, level.length);
    return longest;
}

const TrafficSceneSpec& trafficSceneSpec(GameMode mode) {
    static const TrafficSceneSpec specs[] = {oneWay(), twoWay(), timeLeft(), race()};
    return specs[static_cast<int>(mode)];
}

}  // namespace tv
