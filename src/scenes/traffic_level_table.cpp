#include "scenes/traffic_level_table.hpp"

#include <algorithm>

namespace tv {
namespace {

// The first levels of each mode; the full sets and their tuning come later. Level numbers are
// those the menu hands over: one-way from 1, two-way from 3, race from 4, time-left from 5.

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
    return s;
}

TrafficSceneSpec twoWay() {
    TrafficSceneSpec s;
    s.mode = GameMode::TwoWay;
    s.lanes = 4;
    s.twoWay = true;
    s.sky = "sky_day";
    s.skies = {"sky_evening", "sky_dusk", "sky_night", "sky_overcast", "sky_dawn"};
    for (int i = 0; i < 3; ++i) {
        TrafficLevelSpec level;
        level.levelNus = 3 + i;
        level.length = 1200 + 250.0f * i;
        level.trafficCars = 14 + 4 * i;
        level.oncomingCars = 16 + 4 * i;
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
    for (int i = 0; i < 3; ++i) {
        TrafficLevelSpec level;
        level.levelNus = 5 + i;
        level.length = 1300 + 250.0f * i;
        level.trafficCars = 22 + 4 * i;
        level.timeLimit = 32 - 2.0f * i;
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
    for (int i = 0; i < 3; ++i) {
        TrafficLevelSpec level;
        level.levelNus = 4 + i;
        level.length = 1300 + 200.0f * i;
        level.trafficCars = 16 + 4 * i;
        level.rivals = 2 + (i > 0 ? 1 : 0);
        level.rivalTopSpeed = 41 + 1.0f * i;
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
