#pragma once
#include <optional>
#include <string>
#include <vector>

#include "state/game_mode.hpp"

namespace tv {

struct CarSpec;
struct GarageLineup;

/// One level as the audit plays it: its mode, its level number and the road from start to finish.
struct AuditLevel {
    GameMode mode = GameMode::OneWay;
    int levelNus = 1;
    float length = 1000;  ///< metres
};

/// How the autopilot drives the audit's car: full throttle from a standstill at `acceleration`
/// up to `cruiseKmh`, which traffic keeps it at on average.
struct AuditDriving {
    float cruiseKmh = 140;      ///< km/h
    float acceleration = 3.0f;  ///< metres per second squared
};

/// The coins one level pays at this driving: the level controller's running score (25, 20, 12
/// or 8 points a second at 200, 150, 100 or 50 km/h and more, nothing below) summed over the drive,
/// rounded to the nearest whole coin with halves to even, as completion pays it.
int autopilotScore(float lengthMetres, const AuditDriving& driving);

/// The driving the audit assumes in `car`: cruising at 80 % of its top speed.
AuditDriving autopilotIn(const CarSpec& car);

/// The levels a player can reach, in the order they open: every level of a mode in turn, the next
/// mode's only once the mode before has opened it (its unlock key beyond the gate).
std::vector<AuditLevel> reachableInUnlockOrder(const std::vector<AuditLevel>& everyLevel);

/// One car of the garage, audited.
struct EconomyRow {
    int car = 0;
    std::string title;
    int price = 0;
    std::optional<int> winsToBuy;  ///< levels to win, in unlock order, before the balance reaches its price
    std::optional<int> winsToOwnAll;  ///< the same to have bought it and every car before it
};

struct EconomyAudit {
    std::vector<int> levelCoins;  ///< per reachable level, in unlock order
    long long totalCoins = 0;     ///< all reachable levels won once
    std::vector<EconomyRow> cars;
    bool everyCarReachable = false;  ///< every car can be bought without a video
};

/// Audits `lineup` against `levels` (already in unlock order) won once each at `driving`, with
/// no rewarded video.
EconomyAudit auditEconomy(const std::vector<AuditLevel>& levels, const GarageLineup& lineup,
                          const AuditDriving& driving);

/// The audit as the command line prints it: the assumptions, the levels, and one line per car.
std::string formatEconomyAudit(const EconomyAudit& audit, const std::vector<AuditLevel>& levels,
                               const AuditDriving& driving, const std::string& drivenCar);

/// `--audit-economy`: audits the shipped garage against the game's level tables and prints it.
/// Returns 0 when every car can be bought without videos, 1 otherwise.
int runEconomyAudit();

}  // namespace tv
