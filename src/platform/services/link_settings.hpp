#pragma once
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

/// The links the menus open or share, and the one device fact the desktop cannot find out for
/// itself. The game gives the defaults (it ships them in a settings file of its own); a
/// settings.json in the data folder overrides any of them. Empty links are refused when opened.
struct LinkSettings {
    std::string storePageLink;                  ///< the game's own store page
    std::string shareText;                      ///< title of a shared link
    std::string webSharePage;                   ///< web share page; the shared link goes in its `u` parameter
    std::array<std::string, 4> otherGameLinks;  ///< the four "more games" buttons, in button order
    std::string makerStorePage;                 ///< the maker's page in the store
    bool appStoreInstalled = true;              ///< the desktop stands in for a device with a store app

    /// The web share page carrying `link` (percent-encoded) in its query parameter `u`.
    std::string webShareUrl(std::string_view link) const;
};

/// Settings as loaded, with one line per file that could not be used.
struct LinkSettingsLoad {
    LinkSettings settings;
    std::vector<std::string> problems;
};

/// Reads one settings file over `base`. A missing file is a problem only when `required`; a
/// damaged file (not JSON, or a known key of the wrong shape, or not a regular file of at most
/// 1 MB) changes nothing and is named in `problems`, which say what stays in use (`fallbackName`:
/// "the default links"). The links it sets are then vetted (see vetLinkSettings) against `base`.
/// Keys this module does not know are left for others.
LinkSettingsLoad loadLinkSettingsFile(const std::filesystem::path& file, const LinkSettings& base,
                                      bool required, std::string_view fallbackName);

/// The links of a run: the game's `defaults` with `dataDir`/settings.json over them (a missing
/// file there is normal). Problems as for loadLinkSettingsFile.
LinkSettingsLoad loadLinkSettings(const LinkSettings& defaults, const std::filesystem::path& dataDir);

/// Applies the JSON text `text` over `settings`; returns a one-line problem, empty when applied.
/// Nothing is changed when there is a problem. Links are taken as they are: see vetLinkSettings.
std::string applyLinkSettings(std::string_view text, LinkSettings& settings);

/// The longest share text used, in characters; a longer one is cut to this.
inline constexpr std::size_t kMaxShareTextCharacters = 200;

/// Puts back from `fallback` every link of `settings` that would be refused when opened (see
/// checkOpenableLink), and cuts a share text longer than kMaxShareTextCharacters. Returns one
/// phrase per change, naming the key, for the log.
std::vector<std::string> vetLinkSettings(LinkSettings& settings, const LinkSettings& fallback);

}  // namespace tv
