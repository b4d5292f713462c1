#pragma once
#include <filesystem>
#include <optional>

#include "platform/services/ads_service.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/device.hpp"

namespace tv {

class Engine;
class PrefStore;

/// How a run wants its services.
struct ServicesSetup {
    /// The store keys of the advert mailboxes.
    AdsMailbox adsMailbox;
    bool headless = true;
    /// The game's links and share text; the player's settings.json in the data folder goes over them.
    LinkSettings linkDefaults;
    /// Window runs: Player. Headless runs: what the scenario asks for (Earn when it says nothing).
    RewardPolicy rewardPolicy = RewardPolicy::Earn;
    /// A run's override of the advert availability check.
    std::optional<bool> adsAvailable;
    std::filesystem::path meminfoFile = "/proc/meminfo";
};

/// The three services as added to the engine.
struct Services {
    AdsService& ads;
    Analytics& analytics;
    Device& device;
};

/// Loads the player's link settings over the game's defaults (problems go to the log as warnings) and adds
/// Device, Analytics and AdsService to `engine`. Call once per engine: the advertising service writes its
/// mailbox and availability keys into `store` as it is created.
Services addServices(Engine& engine, PrefStore& store, const ServicesSetup& setup);

}  // namespace tv
