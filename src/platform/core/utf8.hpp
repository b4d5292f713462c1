#pragma once
// Keeping text valid UTF-8 wherever it comes from: file names, stored keys and settings a player
// can edit all end up in logs, JSON reports and on screen, and each of those needs valid text.
#include <cstddef>
#include <string>
#include <string_view>

namespace tv {

/// True when `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
/// forms, no surrogates, nothing above U+10FFFF. The empty text and NUL characters are valid.
bool isValidUtf8(std::string_view text);

/// `text` with every byte that does not belong to a well-formed character replaced by U+FFFD.
/// Valid text comes back unchanged.
std::string validUtf8(std::string_view text);

/// `text` made fit to quote inside a one-line message: valid UTF-8 (as validUtf8), with every
/// control character written as an escape ("\n", "\t", "\x1b") so that it cannot break the line.
std::string oneLine(std::string_view text);

/// The longest start of `text` that is at most `maxBytes` long and does not end inside a
/// character; `text` is assumed valid.
std::string_view utf8PrefixBytes(std::string_view text, std::size_t maxBytes);

/// The first `maxCharacters` characters of `text` (all of it when shorter); `text` is assumed valid.
std::string_view utf8PrefixCharacters(std::string_view text, std::size_t maxCharacters);

/// Number of characters in valid UTF-8 `text`.
std::size_t utf8Length(std::string_view text);

}  // namespace tv
