/*
 * Checks, repairs, escapes and cuts UTF-8 text. One strict character measure serves both the
 * validity check and the repair, and the one-line form repairs before it escapes. Cutting and
 * counting look at continuation bytes alone, so their results are whole characters only for valid
 * text.
 */
#include "platform/core/utf8.hpp"

namespace tv {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed character starting at `at`, or 0 when the bytes there are not one.
// The ranges of the second byte rule out overlong forms, surrogates and code points past U+10FFFF.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test must come first, or byte(1) could read past the end. For E0 80 80, low is
    // 0xA0, so the second byte 0x80 is refused.
    if (text.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(i)))
            return 0;
    return length;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        // Plain ASCII, the common case, needs no table.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = characterLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    if (isValidUtf8(text))
        return std::string(text);
    std::string result;
    result.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        if (length == 0) {
            result.append(kReplacement);
            // Skips one byte only, so what follows a broken lead is still examined: E2 41 becomes
            // U+FFFD and then "A".
            ++at;
        } else {
            result.append(text.substr(at, length));
            at += length;
        }
    }
    return result;
}

std::string oneLine(std::string_view text) {
    const std::string valid = validUtf8(text);
    std::string line;
    line.reserve(valid.size());
    for (char c : valid) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c == '\r') {
            line += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Two hex digits, high half first: byte 0x1B comes out as \x1b.
            static constexpr char kHex[] = "0123456789abcdef";
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0xF];
        } else {
            line += c;
        }
    }
    return line;
}

std::string_view utf8PrefixBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte dropped. While it is a continuation byte the cut would split a
    // character, so it moves back to the lead. With 61 E2 82 AC and maxBytes 3, end goes 3, 2, 1
    // and only "a" remains.
    std::size_t end = maxBytes;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}

std::string_view utf8PrefixCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < maxCharacters; ++count) {
        // Steps over one lead byte, then its continuation bytes, so the cut lands between
        // characters.
        ++at;
        while (at < text.size() && isContinuation(static_cast<unsigned char>(text[at])))
            ++at;
    }
    return text.substr(0, at);
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

}  // namespace tv
