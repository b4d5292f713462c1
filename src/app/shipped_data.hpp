#pragma once
#include <filesystem>

#include "platform/services/link_settings.hpp"

namespace tv {

class Engine;

/// The game's links and share text as shipped in `assets`/settings.json. A missing or damaged file
/// leaves them empty (the link buttons then do nothing) and says so in `problems`.
LinkSettingsLoad shippedLinkSettings(const std::filesystem::path& assets);

/// Reads the garage (garage.json) and the menu's texts (menu.json) from `assets` into `engine`'s
/// records; a file that cannot be used is named in one warning and its plain fallback used.
void loadShippedContent(Engine& engine, const std::filesystem::path& assets);

}  // namespace tv
