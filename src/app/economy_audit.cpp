/*
 * Works out whether a player who wins each reachable level once earns enough coins for the
 * garage's cars. The level table is cut down to the modes that open in turn, a simple speed model
 * turns each level's length into coins, and the running balance is compared with the prices to
 * find how many wins a car takes. The formatter pairs levels with their coins by index, so it must
 * get the same level list that the audit was computed from.
 */
#include "app/economy_audit.hpp"

#include <cmath>
#include <cstdio>
#include <map>

#include "app/data_dir.hpp"
#include "app/shipped_data.hpp"
#include "content/garage_lineup.hpp"
#include "content/traffic_levels.hpp"
#include "level/score_rate.hpp"
#include "platform/core/math.hpp"
#include "platform/vehicle/car_template.hpp"

namespace tv {
namespace {

// The unlock rule: the highest level number cleared in each mode opens the next one past its gate.
bool modeOpen(GameMode mode, const std::map<GameMode, int>& cleared) {
    // Walks the modes in table order up to the one asked for, so each earlier mode must have its
    // gate passed. The test is strict: with a threshold of 10, clearing level 10 leaves the next
    // mode shut and level 11 opens it. A mode without a threshold shuts all that follow it.
    for (const GameModeInfo& info : gameModes()) {
        if (info.mode == mode)
            return true;
        const auto it = cleared.find(info.mode);
        if (it == cleared.end() || !info.nextModeThreshold || it->second <= *info.nextModeThreshold)
            return false;
    }
    return false;
}

}  // namespace

int autopilotScore(float lengthMetres, const AuditDriving& driving) {
    // The physics step, so that the tiers change where a frame would see them change.
    constexpr double kStep = 0.02;
    // The floor of 1 km/h keeps a car with no top speed moving, and the acceleration must be
    // positive, or the loop would not reach the length. At the default 3 m/s2 each step adds 0.06
    // m/s, so 140 km/h (38.9 m/s) is reached after 649 steps, about 13 s.
    const double cruise = std::max(driving.cruiseKmh, 1.0f) / 3.6;
    double speed = 0, distance = 0, score = 0;
    while (distance < lengthMetres) {
        speed = std::min(cruise, speed + driving.acceleration * kStep);
        distance += speed * kStep;
        score += scoreRate(static_cast<float>(speed * 3.6)) * kStep;
    }
    // Completion rounds the score to the nearest coin, halves to the even neighbour.
    return roundHalfToEven(score);
}

AuditDriving autopilotIn(const CarSpec& car) {
    AuditDriving driving;
    // A car with a top speed of 200 is driven at 160; the acceleration keeps its default whatever
    // the car is.
    driving.cruiseKmh = 0.8f * car.maxSpeed;
    return driving;
}

std::vector<AuditLevel> reachableInUnlockOrder(const std::vector<AuditLevel>& everyLevel) {
    std::vector<AuditLevel> order;
    std::map<GameMode, int> cleared;
    for (const GameModeInfo& info : gameModes()) {
        // modeOpen checks all the modes before this one, so the first shut mode ends the list. A
        // mode with no levels leaves no entry in `cleared` and so shuts the next one.
        if (!modeOpen(info.mode, cleared))
            break;
        for (const AuditLevel& level : everyLevel) {
            if (level.mode != info.mode)
                continue;
            order.push_back(level);
            cleared[info.mode] = std::max(cleared[info.mode], level.levelNus);
        }
    }
    return order;
}

EconomyAudit auditEconomy(const std::vector<AuditLevel>& levels, const GarageLineup& lineup,
                          const AuditDriving& driving) {
    EconomyAudit audit;
    std::vector<long long> balanceAfter;  // coins after winning the first k + 1 levels
    for (const AuditLevel& level : levels) {
        const int coins = autopilotScore(level.length, driving);
        audit.levelCoins.push_back(coins);
        audit.totalCoins += coins;
        balanceAfter.push_back(audit.totalCoins);
    }
    // Finds the first balance that covers the sum. With balances of 500, 1200 and 1800, a price of
    // 1000 takes 2 wins, a price of 0 takes none, and 2000 has no answer.
    auto winsFor = [&balanceAfter](long long coins) -> std::optional<int> {
        if (coins <= 0)
            return 0;
        for (std::size_t k = 0; k < balanceAfter.size(); ++k)
            if (balanceAfter[k] >= coins)
                return static_cast<int>(k + 1);
        return std::nullopt;
    };
    audit.everyCarReachable = true;
    long long spentSoFar = 0;
    for (std::size_t i = 0; i < lineup.cars.size(); ++i) {
        EconomyRow row;
        row.car = static_cast<int>(i);
        row.title = lineup.cars[i].title;
        // Cars 0 to 2 are free whatever the list says.
        row.price = i < 3 ? 0 : lineup.cars[i].price;
        // winsToBuy takes the car alone, as if no coins had gone on others, while winsToOwnAll
        // uses the sum of the prices up to it. Only the first decides everyCarReachable, so that
        // can be true even when the coins do not cover the whole garage.
        spentSoFar += row.price;
        row.winsToBuy = winsFor(row.price);
        row.winsToOwnAll = winsFor(spentSoFar);
        audit.everyCarReachable = audit.everyCarReachable && row.winsToBuy.has_value();
        audit.cars.push_back(row);
    }
    return audit;
}

std::string formatEconomyAudit(const EconomyAudit& audit, const std::vector<AuditLevel>& levels,
                               const AuditDriving& driving, const std::string& drivenCar) {
    std::string out;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "Economy audit: every reachable level won once, in unlock order, no rewarded video.\n"
        "Autopilot in the %s: full throttle at %.1f m/s2 up to %.0f km/h, held there by traffic.\n\n",
        drivenCar.c_str(), static_cast<double>(driving.acceleration), static_cast<double>(driving.cruiseKmh));
    out += line;
    out += "Levels (mode, place in its list: length, coins):";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Levels by their place in their mode's list, as the menu shows them.
        const GameModeInfo& mode = infoOf(levels[i].mode);
        // firstLockIndex is the level number of the mode's first place: if it is 11, level 13
        // shows as place 3.
        std::snprintf(line, sizeof line, "%s %-8s %2d: %4dm %4d", i % 5 == 0 ? "\n " : "  ", mode.eventPrefix,
                      levels[i].levelNus - mode.firstLockIndex + 1, static_cast<int>(levels[i].length),
                      audit.levelCoins[i]);
        out += line;
    }
    std::snprintf(line, sizeof line, "\n  %zu levels, %lld coins in all\n\n", levels.size(),
                  audit.totalCoins);
    out += line;
    out += "car  name        price   wins to buy   wins to own it and all before\n";
    for (const EconomyRow& row : audit.cars) {
        auto wins = [](const std::optional<int>& n) { return n ? std::to_string(*n) : std::string("never"); };
        std::snprintf(line, sizeof line, "%3d  %-10s %6d   %11s   %s\n", row.car, row.title.c_str(),
                      row.price, wins(row.winsToBuy).c_str(), wins(row.winsToOwnAll).c_str());
        out += line;
    }
    out += audit.everyCarReachable ? "Every car can be bought without videos.\n"
                                   : "NOT every car can be bought without videos.\n";
    return out;
}

}  // namespace tv

namespace tv {
namespace {

// The levels of the game's four level scenes, by mode, as the level table builds them.
std::vector<AuditLevel> gameLevels() {
    std::vector<AuditLevel> levels;
    const TrafficLevelTable table = shippedTrafficLevels(assetsDir()).table;
    for (const GameModeInfo& info : gameModes())
        for (const TrafficLevelSpec& level : table.of(info.mode).levels)
            levels.push_back({info.mode, level.levelNus, level.length});
    return levels;
}

}  // namespace

int runEconomyAudit() {
    const GarageLineupLoad garage = loadGarageLineup(assetsDir() / "garage.json");
    for (const std::string& problem : garage.problems)
        std::fprintf(stderr, "torvanta: %s\n", problem.c_str());
    // The audit drives the second free car, a middling saloon: buying faster cars only earns more.
    const GarageCar& driven = garage.lineup.cars[std::min<std::size_t>(1, garage.lineup.cars.size() - 1)];
    const AuditDriving driving = autopilotIn(*driven.model);
    const std::vector<AuditLevel> levels = reachableInUnlockOrder(gameLevels());
    const EconomyAudit audit = auditEconomy(levels, garage.lineup, driving);
    std::fputs(formatEconomyAudit(audit, levels, driving, driven.title).c_str(), stdout);
    return audit.everyCarReachable ? 0 : 1;
}

}  // namespace tv
