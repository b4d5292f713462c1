/*
 * Maps each garage car to its unlock flag and level through tables indexed by car number, and
 * reads the flag from the store.
 */
#include "circuit/circuit_garage.hpp"

#include <array>

#include "platform/store/pref_store.hpp"
#include "state/pref_keys.hpp"

namespace tv {

const char* carUnlockKey(int car) {
    static constexpr std::array<const char*, kCircuitGarageCars> kFlags{nullptr,    keys::L6U,  keys::L10U,
                                                                        keys::L14U, keys::L18U, keys::L21U};
    if (car < 0 || car >= kCircuitGarageCars)
        return nullptr;
    return kFlags[static_cast<std::size_t>(car)];
}

bool circuitCarUnlocked(const PrefStore& store, int car) {
    // This check must come first: carUnlockKey() also returns nullptr for numbers outside the
    // garage, and the test below takes a null flag as unlocked.
    if (car < 0 || car >= kCircuitGarageCars)
        return false;
    const char* flag = carUnlockKey(car);
    return !flag || store.getInt(flag) == 1;
}

int unlockingLevel(int car) {
    static constexpr std::array<int, kCircuitGarageCars> kLevels{0, 5, 10, 14, 18, 21};
    if (car < 0 || car >= kCircuitGarageCars)
        return 0;
    return kLevels[static_cast<std::size_t>(car)];
}

}  // namespace tv
