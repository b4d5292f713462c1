#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/ads_service.hpp"
#include "platform/services/link_settings.hpp"

namespace tv {

class Engine;
struct Platform;

/// How one run wants its platform.
/// The store (prefs.sqlite), the analytics file and the player's settings live in the engine's
/// data folder (EngineConfig::dataDir); an engine without one keeps the store and events in memory.
struct PlatformOptions {
    /// Headless: no window, no sound device (sound sources keep their state but nothing is mixed),
    /// links and shares are recorded instead of opened.
    bool headless = true;
    /// The game's links, share text and device settings; the player's settings.json goes over them.
    LinkSettings linkDefaults;
    /// The store keys of the advertising service's mailboxes, named by the game.
    AdsMailbox adsMailbox;
    /// How rewarded videos end: a window leaves it to the player; a headless run to the scenario.
    RewardPolicy rewardPolicy = RewardPolicy::Earn;
    /// A run's override of the advert availability check.
    std::optional<bool> adsAvailable;
    std::filesystem::path meminfoFile = "/proc/meminfo";
};

/// Builds the whole platform into `engine` and attaches it, once, before the first scene loads.
/// This is the one place that decides the order in which subsystems start and run their frame
/// hooks (see the table in the source). The store is opened here: a damaged one is moved aside
/// and its notice logged as a warning (and kept on the store for the window and reports).
Platform& installPlatform(Engine& engine, const PlatformOptions& options);

}  // namespace tv
