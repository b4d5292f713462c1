/*
 * Reads the menu's words from JSON and keeps one set per engine. Parsing starts from the fallback
 * texts and writes over them, so optional entries the file leaves out keep their plain wording.
 * The first problem found ends the reading and brings back the complete fallback. menuTexts fills
 * an unset record on first use, while useMenuTexts replaces whatever is there.
 */
#include "content/menu_texts.hpp"

#include "content/asset_file.hpp"
#include "platform/core/engine.hpp"

namespace tv {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxText = 200;
constexpr std::size_t kMaxTips = 40;

// An absent optional key leaves `into` as it was and counts as success. An empty text is accepted
// even for a required key, since only presence, type and length are checked.
std::string readText(const json& entry, const char* key, bool required, std::string& into) {
    const auto it = entry.find(key);
    if (it == entry.end())
        return required ? std::string("\"") + key + "\" is missing" : std::string{};
    if (!it->is_string() || it->get<std::string>().size() > kMaxText)
        return std::string("\"") + key + "\" must be a text of at most " + std::to_string(kMaxText) +
               " bytes";
    into = it->get<std::string>();
    return {};
}

std::string readMode(const json& entry, std::size_t index, ModeTexts& mode) {
    const std::string where = "mode " + std::to_string(index) + ": ";
    if (!entry.is_object())
        return where + "must be an object";
    // All four fields are read before any result is checked, and the first problem in this order
    // is the one reported.
    for (const std::string& problem :
         {readText(entry, "title", true, mode.title), readText(entry, "tagline", false, mode.tagline),
          readText(entry, "info", false, mode.info), readText(entry, "locked", false, mode.locked)})
        if (!problem.empty())
            return where + problem;
    return {};
}

std::string readTexts(const json& root, MenuTexts& texts) {
    if (!root.is_object())
        return "the file must hold a JSON object";
    const auto modes = root.find("modes");
    // The count must match exactly, because a mode's place in the list is its only link to the
    // mode it describes.
    if (modes == root.end() || !modes->is_array() || modes->size() != texts.modes.size())
        return "\"modes\" must be a list of 4 modes";
    for (std::size_t i = 0; i < texts.modes.size(); ++i)
        if (std::string problem = readMode((*modes)[i], i, texts.modes[i]); !problem.empty())
            return problem;
    // Without this key the names stay as the fallback set them, "Game 1" to "Game 4".
    const auto games = root.find("moreGames");
    if (games != root.end()) {
        if (!games->is_array() || games->size() != texts.moreGames.size())
            return "\"moreGames\" must be a list of 4 names";
        for (std::size_t i = 0; i < texts.moreGames.size(); ++i) {
            if (!(*games)[i].is_string() || (*games)[i].get<std::string>().size() > kMaxText)
                return "each of \"moreGames\" must be a text";
            texts.moreGames[i] = (*games)[i].get<std::string>();
        }
    }
    // Tips are read last, so returning early when they are absent skips nothing else.
    const auto tips = root.find("tips");
    if (tips == root.end())
        return {};
    if (!tips->is_array() || tips->size() > kMaxTips)
        return "\"tips\" must be a list of at most " + std::to_string(kMaxTips) + " texts";
    for (const json& tip : *tips) {
        if (!tip.is_string() || tip.get<std::string>().size() > kMaxText)
            return "each tip must be a text of at most " + std::to_string(kMaxText) + " bytes";
        // Appends instead of assigning, which relies on the fallback having no tips; any placed
        // there would stay in front of the file's own.
        texts.tips.push_back(tip.get<std::string>());
    }
    return {};
}

struct MenuTextsRecord {
    bool set = false;
    MenuTexts texts;
};

}  // namespace

MenuTexts fallbackMenuTexts() {
    MenuTexts texts;
    const char* titles[] = {"One-way", "Two-way", "Time left", "Race"};
    // One index serves both arrays, which works because modes and moreGames both have four
    // entries; `titles` must keep the mode order.
    for (std::size_t i = 0; i < texts.modes.size(); ++i) {
        texts.modes[i].title = titles[i];
        texts.moreGames[i] = "Game " + std::to_string(i + 1);
    }
    return texts;
}

MenuTextsLoad parseMenuTexts(std::string_view text) {
    MenuTextsLoad load{fallbackMenuTexts(), {}};
    std::string problem;
    if (const std::optional<json> root = parseAssetJson(text, problem))
        problem = readTexts(*root, load.texts);
    if (!problem.empty()) {
        // Some modes may already carry the file's words by now, so everything is reset rather than
        // showing a mixture.
        load.texts = fallbackMenuTexts();
        load.problems.push_back(problem);
    }
    return load;
}

MenuTextsLoad loadMenuTexts(const std::filesystem::path& file) {
    return loadAssetFile<MenuTextsLoad>(file, parseMenuTexts, fallbackMenuTexts, "the menu uses plain texts");
}

// The reference points into the engine's record, so a later useMenuTexts changes the texts seen
// through it.
const MenuTexts& menuTexts(Engine& engine) {
    MenuTextsRecord& r = engine.statics<MenuTextsRecord>();
    if (!r.set) {
        r.texts = fallbackMenuTexts();
        r.set = true;
    }
    return r.texts;
}

void useMenuTexts(Engine& engine, MenuTexts texts) {
    MenuTextsRecord& r = engine.statics<MenuTextsRecord>();
    r.texts = std::move(texts);
    r.set = true;
}

}  // namespace tv
