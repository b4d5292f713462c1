#pragma once
#include <string>

namespace tv {

/// A rank as the floating labels show it: 1st, 2nd, 3rd, then 4th, 5th ... (so 11th, 12th,
/// 21th: the suffix follows the number itself, not its last digit).
std::string rankLabel(int rank);

/// The race timer's display "{0:00}:{1:00}:{2:00}": minutes, seconds and hundredths, each with at
/// least two digits and a minus sign in front of a negative one (75.5 s left reads 01:15:50).
std::string formatRaceClock(int minutes, int seconds, int fraction);

/// The lap display: "Lap : " + lap + "/4" (the total shown is fixed at four).
std::string lapLabel(int lap);

}  // namespace tv
