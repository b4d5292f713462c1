#include "platform/services/link_settings.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/services/url_encoding.hpp"

namespace tv {
namespace {

using nlohmann::json;

// The link group sits under its own key because other modules keep their settings in the same file.
constexpr const char* kLinksKey = "links";

bool readFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string takeString(const json& links, const char* key, std::string& into) {
    const auto it = links.find(key);
    if (it == links.end())
        return {};
    if (!it->is_string())
        return std::string("\"") + kLinksKey + "." + key + "\" must be a text";
    into = it->get<std::string>();
    return {};
}

std::string takeGameLinks(const json& links, std::array<std::string, 4>& into) {
    const auto it = links.find("otherGames");
    if (it == links.end())
        return {};
    if (!it->is_array() || it->size() != into.size())
        return "\"links.otherGames\" must be a list of 4 texts";
    for (std::size_t i = 0; i < into.size(); ++i) {
        if (!(*it)[i].is_string())
            return "\"links.otherGames\" must be a list of 4 texts";
        into[i] = (*it)[i].get<std::string>();
    }
    return {};
}

std::string applyJson(const json& root, LinkSettings& settings) {
    if (!root.is_object())
        return "the file must hold a JSON object";
    if (const auto flag = root.find("appStoreInstalled"); flag != root.end()) {
        if (!flag->is_boolean())
            return "\"appStoreInstalled\" must be true or false";
        settings.appStoreInstalled = flag->get<bool>();
    }
    const auto links = root.find(kLinksKey);
    if (links == root.end())
        return {};
    if (!links->is_object())
        return "\"links\" must be an object";
    for (const std::string& problem : {takeString(*links, "storePage", settings.storePageLink),
                                       takeString(*links, "shareText", settings.shareText),
                                       takeString(*links, "webSharePage", settings.webSharePage),
                                       takeGameLinks(*links, settings.otherGameLinks),
                                       takeString(*links, "makerStorePage", settings.makerStorePage)})
        if (!problem.empty())
            return problem;
    return {};
}

// Reads one layer; returns a problem line (empty when applied or when the file is absent and optional).
std::string applyFile(const std::filesystem::path& file, bool required, LinkSettings& settings) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return required ? file.string() + " is missing" : std::string{};
    std::string text;
    if (!readFile(file, text))
        return file.string() + " cannot be read";
    const std::string problem = applyLinkSettings(text, settings);
    return problem.empty() ? problem : file.string() + " is damaged (" + problem + ")";
}

}  // namespace

LinkSettings LinkSettings::builtIn() {
    LinkSettings s;
    s.storePageLink = "https://torvanta.example/store/torvanta";
    s.shareText = "Torvanta:";
    s.webSharePage = "https://torvanta.example/share";
    s.otherGameLinks = {
        "https://torvanta.example/games/night-rally", "https://torvanta.example/games/harbour-drift",
        "https://torvanta.example/games/canyon-trucks", "https://torvanta.example/games/city-parking"};
    s.makerStorePage = "https://torvanta.example/studio";
    s.appStoreInstalled = true;
    return s;
}

std::string LinkSettings::webShareUrl(std::string_view link) const {
    return withQueryParameter(webSharePage, "u", link);
}

std::string applyLinkSettings(std::string_view text, LinkSettings& settings) {
    json root;
    try {
        root = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& error) {
        return "not valid JSON near byte " + std::to_string(error.byte);
    }
    // Work on a copy so that a file wrong halfway through changes nothing.
    LinkSettings updated = settings;
    std::string problem = applyJson(root, updated);
    if (problem.empty())
        settings = std::move(updated);
    return problem;
}

LinkSettingsLoad loadLinkSettings(const std::filesystem::path& defaultsFile,
                                  const std::filesystem::path& dataDir) {
    LinkSettingsLoad load{LinkSettings::builtIn(), {}};
    const std::string shipped = applyFile(defaultsFile, /*required=*/true, load.settings);
    if (!shipped.empty())
        load.problems.push_back("settings: " + shipped + "; using the built-in links");
    if (!dataDir.empty()) {
        const std::string own = applyFile(dataDir / "settings.json", /*required=*/false, load.settings);
        if (!own.empty())
            load.problems.push_back("settings: " + own + "; using the default links");
    }
    return load;
}

}  // namespace tv
