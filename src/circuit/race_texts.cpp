/*
 * Builds the rank, clock and lap strings by plain concatenation, with no state and no range check
 * here on the numbers passed in.
 */
#include "circuit/race_texts.hpp"

#include "level/time_display.hpp"

namespace tv {

std::string rankLabel(int rank) {
    const char* suffix = rank == 1 ? "st" : rank == 2 ? "nd" : rank == 3 ? "rd" : "th";
    return std::to_string(rank) + suffix;
}

std::string formatRaceClock(int minutes, int seconds, int fraction) {
    return formatMinutesSeconds(minutes, seconds) + ":" + twoDigitNumber(fraction);
}

std::string lapLabel(int lap) {
    return "Lap : " + std::to_string(lap) + "/4";
}

}  // namespace tv
