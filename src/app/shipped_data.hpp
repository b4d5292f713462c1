#pragma once
#include <filesystem>

#include "content/traffic_levels.hpp"
#include "platform/services/link_settings.hpp"

namespace tv {

class Engine;

/// The game's links and share text as shipped in `assets`/settings.json. A missing or damaged file
/// leaves them empty (the link buttons then do nothing) and says so in `problems`.
LinkSettingsLoad shippedLinkSettings(const std::filesystem::path& assets);

/// The traffic racer's levels as shipped in `assets`/traffic_levels.json; a missing or damaged file
/// gives the plain fallback and says why in `problems`.
TrafficLevelsLoad shippedTrafficLevels(const std::filesystem::path& assets);

/// Reads the garage (garage.json), the menu's texts (menu.json), the level table
/// (traffic_levels.json) and the circuit race's tracks (circuit_tracks.json) from `assets` into
/// `engine`'s records; a file that cannot be used is named in one warning and its plain fallback
/// used.
void loadShippedContent(Engine& engine, const std::filesystem::path& assets);

}  // namespace tv
