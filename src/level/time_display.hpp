#pragma once
#include <string>

namespace tv {

/// A number of a clock display, "{0:00}": at least two digits, zero-padded, with a minus sign in
/// front of a negative one (5 gives "05", -1 gives "-01", 123 gives "123").
std::string twoDigitNumber(int value);

/// The time limit's display, "{0:00}:{1:00}": each number with at least two digits, zero-padded,
/// a minus sign in front of a negative one (0 and -1 give "00:-01"; 1 and 5 give "01:05").
std::string formatMinutesSeconds(int minutes, int seconds);

}  // namespace tv
