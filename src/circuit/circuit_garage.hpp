#pragma once

namespace tv {

class PrefStore;

/// The circuit race's garage holds this many player cars: car 0 is free, cars 1 to 5 open with
/// the flags that winning levels 5, 10, 14, 18 and 21 set.
inline constexpr int kCircuitGarageCars = 6;

/// The unlock flag of garage car `car` ("L6U" for car 1 .. "L21U" for car 5); nullptr for car 0
/// and for numbers outside the garage.
const char* carUnlockKey(int car);
/// True when car `car` may be chosen and raced: car 0 always, cars 1..5 once their flag reads 1;
/// false for numbers outside the garage.
bool circuitCarUnlocked(const PrefStore& store, int car);
/// The level whose win unlocks car `car` (5, 10, 14, 18, 21 for cars 1..5); 0 for the others.
int unlockingLevel(int car);

}  // namespace tv
