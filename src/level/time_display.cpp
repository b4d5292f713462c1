/*
 * Pads the magnitude first and adds the sign afterwards, so the minus never counts as a digit.
 */
#include "level/time_display.hpp"

#include <cstdlib>

namespace tv {

std::string twoDigitNumber(int value) {
    // Widened before abs because the magnitude of the lowest int does not fit an int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string formatMinutesSeconds(int minutes, int seconds) {
    return twoDigitNumber(minutes) + ":" + twoDigitNumber(seconds);
}

}  // namespace tv
