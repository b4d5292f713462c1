#include "platform/surface/platform_setup.hpp"

#include <memory>

#include "platform/services/services_setup.hpp"
#include "platform/store/store_subsystem.hpp"
#include "platform/surface/platform.hpp"

namespace tv {
namespace {

/// Holds the engine's Platform for as long as the engine lives.
class PlatformRecord : public Subsystem {
  public:
    explicit PlatformRecord(Platform platform) : platform(platform) {}
    Platform platform;
};

PrefStore& addStore(Engine& engine, const std::filesystem::path& dataDir) {
    std::unique_ptr<PrefStore> store;
    if (dataDir.empty()) {
        store = PrefStore::inMemory();
    } else {
        Log* log = &engine.log();
        store =
            PrefStore::open(dataDir / "prefs.sqlite", [log](const std::string& line) { log->warning(line); });
        if (store->recoveryNotice())
            log->warning(*store->recoveryNotice());
    }
    return engine.addSubsystem(std::make_unique<StoreSubsystem>(std::move(store))).store();
}

Services addServicesFor(Engine& engine, PrefStore& store, const PlatformOptions& options) {
    ServicesSetup services;
    services.headless = options.headless;
    services.linkDefaults = options.linkDefaults;
    services.adsMailbox = options.adsMailbox;
    services.rewardPolicy = options.rewardPolicy;
    services.adsAvailable = options.adsAvailable;
    services.meminfoFile = options.meminfoFile;
    return addServices(engine, store, services);
}

}  // namespace

Platform& installPlatform(Engine& engine, const PlatformOptions& options) {
    if (engine.hasPlatform())
        return engine.platform();
    // The order below is the order of start-up and of every frame hook, first to last:
    //   store     opened before anything reads a setting or writes a mailbox key
    //   input     applies the devices' events of the last frame before anyone reads them
    //   ui        turns this frame's pointer events (read from input) into presses and clicks
    //   audio     catches up with real time as the frame begins, takes source changes as it ends
    //   services  device, analytics, then adverts (which clear the result mailbox: the app starts)
    //   physics   steps after the components' fixed updates, then delivers triggers and contacts
    //   driving   the player's command, read by the cars during the physics step
    // A window adds its renderer and overlay after these, so they see the finished frame.
    PrefStore& store = addStore(engine, engine.config().dataDir);
    Input& input = engine.addSubsystem(std::make_unique<Input>());
    UiSystem& ui = engine.addSubsystem(std::make_unique<UiSystem>(engine));
    AudioSystem& audio = installAudio(engine, options.headless ? AudioOutput::Silent : AudioOutput::Device);
    Services services = addServicesFor(engine, store, options);
    PhysicsWorld& physics = engine.addSubsystem(std::make_unique<PhysicsWorld>());
    DrivingInput& driving = engine.addSubsystem(std::make_unique<DrivingInput>(&input));

    Platform platform{store,
                      physics,
                      ui,
                      input,
                      driving,
                      audio,
                      services.ads,
                      services.analytics,
                      services.device,
                      engine.log(),
                      engine.random()};
    auto& record = engine.addSubsystem(std::make_unique<PlatformRecord>(platform));
    engine.attachPlatform(record.platform);
    return record.platform;
}

}  // namespace tv
