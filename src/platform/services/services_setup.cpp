/*
 * Builds the game's Device, Analytics and AdsService from one ServicesSetup. The link settings are
 * loaded first because both the advert and the device configuration draw on them; then the engine
 * receives the services and the caller gets references to them.
 */
#include "platform/services/services_setup.hpp"

#include <memory>

#include "platform/core/engine.hpp"

namespace tv {

Services addServices(Engine& engine, PrefStore& store, const ServicesSetup& setup) {
    LinkSettingsLoad load = loadLinkSettings(setup.linkDefaults, engine.config().dataDir);
    for (const std::string& problem : load.problems)
        engine.log().warning(problem);

    AdsConfig ads;
    ads.mailbox = setup.adsMailbox;
    ads.rewardPolicy = setup.rewardPolicy;
    ads.available = setup.adsAvailable;
    // Copied before load.settings is moved into the device configuration below.
    ads.appStoreInstalled = load.settings.appStoreInstalled;
    ads.meminfoFile = setup.meminfoFile;

    DeviceConfig device;
    device.headless = setup.headless;
    device.links = std::move(load.settings);

    Device& d = engine.addSubsystem(std::make_unique<Device>(engine, std::move(device)));
    Analytics& a = engine.addSubsystem(std::make_unique<Analytics>(engine));
    AdsService& s = engine.addSubsystem(std::make_unique<AdsService>(engine, store, std::move(ads)));
    return Services{s, a, d};
}

}  // namespace tv
