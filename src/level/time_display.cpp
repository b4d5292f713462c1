#include "level/time_display.hpp"

#include <cstdlib>

namespace tv {
namespace {

std::string twoDigits(int value) {
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string formatMinutesSeconds(int minutes, int seconds) {
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

}  // namespace tv
