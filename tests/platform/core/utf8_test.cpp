/*
 * Checks the UTF-8 helpers that validate, repair, shorten and escape text, and the log that relies
 * on such repair. Repair swaps each byte that belongs to no well-formed character for one
 * replacement character and keeps the rest, so its result must itself pass validation.
 */
#include "platform/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace tv {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::string repaired;  // what validUtf8 makes of it
};

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, WellFormedTextPassesAndEveryBadByteBecomesOneReplacement) {
    // Replacements are counted per byte, not per broken character: the two bytes left of a cut
    // three-byte character give two of them. The text with a nul passes its length, since a plain
    // literal would end at the nul.
    const std::vector<Utf8Case> cases = {
        {"empty", "", true, ""},
        {"ascii with nul", std::string("a\0b", 3), true, std::string("a\0b", 3)},
        {"two, three and four bytes", "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x9A\x97", true,
         "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x9A\x97"},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
        {"lone continuation", "K\xFF", false, "K" + kFffd},
        {"stray continuation", "\x80x", false, kFffd + "x"},
        {"cut two-byte character", "ab\xC3", false, "ab" + kFffd},
        {"cut three-byte character", "\xE2\x82", false, kFffd + kFffd},
        {"overlong slash", "\xC0\xAF", false, kFffd + kFffd},
        {"overlong three bytes", "\xE0\x80\xAF", false, kFffd + kFffd + kFffd},
        {"surrogate", "\xED\xA0\x80", false, kFffd + kFffd + kFffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, kFffd + kFffd + kFffd + kFffd},
        {"lead followed by ascii", "\xC3(ok", false, kFffd + "(ok"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
        const std::string repaired = validUtf8(c.bytes);
        EXPECT_EQ(repaired, c.repaired);
        EXPECT_TRUE(isValidUtf8(repaired));
    }
}

TEST(Utf8, PrefixesNeverEndInsideACharacter) {
    // Seven bytes: ü takes bytes 2 and 3, € bytes 4 to 6. A limit of 3 would split ü, so the
    // prefix falls back to 2 bytes; a limit of 6 would split €, so it falls back to 4.
    const std::string text = "ab\xC3\xBC\xE2\x82\xAC";  // a b ü €
    EXPECT_EQ(utf8PrefixBytes(text, 100), text);
    EXPECT_EQ(utf8PrefixBytes(text, 3), "ab");
    EXPECT_EQ(utf8PrefixBytes(text, 4), "ab\xC3\xBC");
    EXPECT_EQ(utf8PrefixBytes(text, 6), "ab\xC3\xBC");
    EXPECT_EQ(utf8PrefixBytes(text, 0), "");
    EXPECT_EQ(utf8PrefixCharacters(text, 3), "ab\xC3\xBC");
    EXPECT_EQ(utf8PrefixCharacters(text, 9), text);
    EXPECT_EQ(utf8Length(text), 4u);
}

TEST(Utf8, OneLineEscapesWhatWouldBreakALine) {
    EXPECT_EQ(oneLine("plain \xC3\xBC"), "plain \xC3\xBC");
    // Newline, tab and return get their short escapes, other control bytes two hex digits.
    EXPECT_EQ(oneLine("a\nb\tc\rd\x1b[0m\x7f"), "a\\nb\\tc\\rd\\x1b[0m\\x7f");
    EXPECT_EQ(oneLine("bad\xff"), "bad" + kFffd);
}

TEST(Utf8, TheLogKeepsOnlyValidText) {
    Log log;
    log.warning("prefs: key \"K\xFF\" is odd");
    log.warning("prefs: key \"K\xFF\" is odd");
    // Two equal warnings fold into one line with a count of 2.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "prefs: key \"K" + kFffd + "\" is odd");
    EXPECT_EQ(log.lines()[0].count, 2);
}

}  // namespace
}  // namespace tv
