#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Engine;

/// What the menu says about one mode.
struct ModeTexts {
    std::string title;    ///< "One-way"
    std::string tagline;  ///< a few words under the title
    std::string info;     ///< the mode information panel's text
    std::string locked;   ///< what opens the mode, shown while it is closed
};

/// The menu's words: per mode in the mode order (one-way, two-way, time-left, race), the tips,
/// and the names of the four other games (in the order of their links in settings.json).
struct MenuTexts {
    std::array<ModeTexts, 4> modes;
    std::vector<std::string> tips;
    std::array<std::string, 4> moreGames;
};

struct MenuTextsLoad {
    MenuTexts texts;
    std::vector<std::string> problems;
};

/// Reads the JSON text of assets/menu.json (comments allowed). A text of the wrong shape is
/// refused as a whole: the texts are then the plain fallback and `problems` says why.
MenuTextsLoad parseMenuTexts(std::string_view text);
/// The same from a file; a missing or unreadable file is a problem like any other.
MenuTextsLoad loadMenuTexts(const std::filesystem::path& file);
/// The words used without the file: the modes' plain names, no tips, the other games by number.
MenuTexts fallbackMenuTexts();

/// This engine's menu texts (kept in the engine's record): what useMenuTexts set, else the fallback.
const MenuTexts& menuTexts(Engine& engine);
void useMenuTexts(Engine& engine, MenuTexts texts);

}  // namespace tv
