/*
 * Translates between keys and their names in both directions. A table indexed by the key's number
 * gives the canonical name, and looking up a name searches that table first and then a list of
 * aliases. Aliases work one way only: "ctrl" finds LeftControl, whose name is then given as
 * "LeftControl".
 */
#include "platform/input/key.hpp"

#include <array>
#include <cctype>

namespace tv {
namespace {

// Entries must follow the order of Key exactly, since the position is the key's value: Key::A is
// 15 and "A" is entry 15. A missing entry would still compile but leave a null pointer at the end,
// which the name search would then read.
constexpr std::array<const char*, kKeyCount> kNames = {
    "Escape",
    "Return",
    "Space",
    "Tab",
    "Backspace",
    "Up",
    "Down",
    "Left",
    "Right",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
};

struct Alias {
    const char* name;
    Key key;
};

// Names that scenario authors and key maps commonly use for the same keys.
constexpr Alias kAliases[] = {
    {"Esc", Key::Escape},       {"Back", Key::Escape},     {"Enter", Key::Return},
    {"UpArrow", Key::Up},       {"DownArrow", Key::Down},  {"LeftArrow", Key::Left},
    {"RightArrow", Key::Right}, {"Shift", Key::LeftShift}, {"Control", Key::LeftControl},
    {"Ctrl", Key::LeftControl}, {"Alt", Key::LeftAlt},     {"Alpha0", Key::Num0},
    {"Alpha1", Key::Num1},      {"Alpha2", Key::Num2},     {"Alpha3", Key::Num3},
    {"Alpha4", Key::Num4},      {"Alpha5", Key::Num5},     {"Alpha6", Key::Num6},
    {"Alpha7", Key::Num7},      {"Alpha8", Key::Num8},     {"Alpha9", Key::Num9},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths keep b[i] in range below and stop "Esc" from matching the start of "Escape".
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const char* keyName(Key key) {
    const int index = static_cast<int>(key);
    // The range check also covers Key::Count and numbers cast to Key from elsewhere, which would
    // read past the table.
    return index >= 0 && index < kKeyCount ? kNames[index] : "?";
}

// A linear search through both lists; an empty name matches nothing, as no entry is empty.
std::optional<Key> keyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (sameIgnoringCase(name, kNames[i]))
            return static_cast<Key>(i);
    for (const Alias& alias : kAliases)
        if (sameIgnoringCase(name, alias.name))
            return alias.key;
    return std::nullopt;
}

}  // namespace tv
