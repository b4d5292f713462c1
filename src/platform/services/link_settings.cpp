#include "platform/services/link_settings.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/small_file.hpp"
#include "platform/core/utf8.hpp"
#include "platform/services/link_check.hpp"
#include "platform/services/url_encoding.hpp"

namespace tv {
namespace {

using nlohmann::json;

// The link group sits under its own key because other modules keep their settings in the same file.
constexpr const char* kLinksKey = "links";

// Far above any settings file we ship or a player would write by hand.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

// Calls visit(key, link, fallback) for every link of `settings`, beside the same link of `fallback`.
template <typename Visit>
void forEachLink(LinkSettings& settings, const LinkSettings& fallback, Visit visit) {
    visit("links.storePage", settings.storePageLink, fallback.storePageLink);
    visit("links.webSharePage", settings.webSharePage, fallback.webSharePage);
    for (std::size_t i = 0; i < settings.otherGameLinks.size(); ++i)
        visit("links.otherGames[" + std::to_string(i) + "]", settings.otherGameLinks[i],
              fallback.otherGameLinks[i]);
    visit("links.makerStorePage", settings.makerStorePage, fallback.makerStorePage);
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
    const SmallFileRead read = readSmallFile(file, kMaxSettingsBytes);
    if (read.outcome == SmallFileRead::Outcome::Missing)
        return required ? file.string() + " is missing" : std::string{};
    if (!read.ok())
        return file.string() + " " + read.problem;
    const std::string problem = applyLinkSettings(read.text, settings);
    return problem.empty() ? problem : file.string() + " is damaged (" + problem + ")";
}

// One layer over `settings`: a damaged file changes nothing, a refused link falls back alone.
void applyLayer(const std::filesystem::path& file, bool required, std::string_view fallbackName,
                LinkSettings& settings, std::vector<std::string>& problems) {
    const LinkSettings fallback = settings;
    const std::string damage = applyFile(file, required, settings);
    if (!damage.empty()) {
        problems.push_back("settings: " + damage + "; using " + std::string(fallbackName));
        return;
    }
    for (const std::string& problem : vetLinkSettings(settings, fallback))
        problems.push_back("settings: " + file.string() + ": " + problem);
}

}  // namespace

std::string LinkSettings::webShareUrl(std::string_view link) const {
    return withQueryParameter(webSharePage, "u", link);
}

std::string applyLinkSettings(std::string_view text, LinkSettings& settings) {
    json root;
    try {
        root = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& error) {
        return "not valid JSON near byte " + std::to_string(error.byte);
    } catch (const json::exception& error) {
        // A number too large for a double, for one: the text is JSON, but not one we can hold.
        const std::string what = error.what();  // "[json.exception.out_of_range.406] number overflow ..."
        const std::size_t detail = what.find("] ");
        return "it holds a value that cannot be read: " +
               validUtf8(detail == std::string::npos ? what : what.substr(detail + 2));
    }
    // Work on a copy so that a file wrong halfway through changes nothing.
    LinkSettings updated = settings;
    std::string problem = applyJson(root, updated);
    if (problem.empty())
        settings = std::move(updated);
    return problem;
}

std::vector<std::string> vetLinkSettings(LinkSettings& settings, const LinkSettings& fallback) {
    std::vector<std::string> problems;
    forEachLink(
        settings, fallback, [&](const std::string& key, std::string& link, const std::string& previous) {
            const LinkCheck check = checkOpenableLink(link);
            if (check.ok)
                return;
            problems.push_back("\"" + key + "\" is refused (" + check.problem + "); using the default");
            link = previous;
        });
    if (utf8Length(settings.shareText) > kMaxShareTextCharacters) {
        settings.shareText = std::string(utf8PrefixCharacters(settings.shareText, kMaxShareTextCharacters));
        problems.push_back("\"links.shareText\" is longer than " + std::to_string(kMaxShareTextCharacters) +
                           " characters; only its first " + std::to_string(kMaxShareTextCharacters) +
                           " are used");
    }
    return problems;
}

LinkSettingsLoad loadLinkSettingsFile(const std::filesystem::path& file, const LinkSettings& base,
                                      bool required, std::string_view fallbackName) {
    LinkSettingsLoad load{base, {}};
    applyLayer(file, required, fallbackName, load.settings, load.problems);
    return load;
}

LinkSettingsLoad loadLinkSettings(const LinkSettings& defaults, const std::filesystem::path& dataDir) {
    if (dataDir.empty())
        return {defaults, {}};
    return loadLinkSettingsFile(dataDir / "settings.json", defaults, /*required=*/false, "the default links");
}

}  // namespace tv
