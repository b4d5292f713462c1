/*
 * Checks that installPlatform gives game code one Platform whose references are the engine's own
 * subsystems, and that a component can reach the store and the analytics through it. The first
 * test uses an engine without a data folder, loads a scene and runs one frame. The second writes
 * with one engine and reads back with another over the same folder. The last asks for a platform
 * on an engine that had none installed.
 */
#include "platform/surface/platform_setup.hpp"

#include <gtest/gtest.h>

#include "platform/surface/platform.hpp"
#include "support/scratch_dir.hpp"

namespace tv {
namespace {

/// Reads the surface from inside a component, as game code does.
class SurfaceUser : public Behaviour<SurfaceUser> {
  public:
    static constexpr const char* kTypeName = "SurfaceUser";
    // Has to run within the single frame the test steps, because its writes are checked straight
    // after runFrame.
    void start() override {
        platform().store.setInt("Started", 1);
        platform().analytics.designEvent("surface used");
        sawRequest = platform().store.getInt("req");
    }
    int sawRequest = -1;
};

TEST(PlatformSetup, EveryReferenceIsTheEnginesOwnAndAComponentReachesThemAll) {
    Engine engine;
    PlatformOptions options;
    options.adsMailbox = {"req", "res", "avail"};
    options.adsAvailable = true;
    Platform& p = installPlatform(engine, options);
    EXPECT_EQ(&engine.platform(), &p);
    EXPECT_EQ(&p.physics, engine.findSubsystem<PhysicsWorld>());
    EXPECT_EQ(&p.ui, engine.findSubsystem<UiSystem>());
    EXPECT_EQ(&p.input, engine.findSubsystem<Input>());
    EXPECT_EQ(&p.driving, engine.findSubsystem<DrivingInput>());
    EXPECT_EQ(&p.audio, engine.findSubsystem<AudioSystem>());
    EXPECT_EQ(&p.ads, engine.findSubsystem<AdsService>());
    EXPECT_EQ(&p.analytics, engine.findSubsystem<Analytics>());
    EXPECT_EQ(&p.device, engine.findSubsystem<Device>());
    EXPECT_EQ(&p.log, &engine.log());
    EXPECT_EQ(&p.random, &engine.random());
    EXPECT_EQ(p.audio.backend().name(), "silent") << "headless by default";
    EXPECT_FALSE(p.store.persistent()) << "no data folder: nothing on disk";
    // The advertising service speaks through the keys the game named.
    EXPECT_EQ(p.store.getInt("avail"), 1);
    EXPECT_TRUE(p.store.hasKey("res"));

    engine.loadSceneNow("Test", [](Scene& s) { s.createObject("User").addComponent<SurfaceUser>(); });
    // Set before the frame so that the service has a request to find; the 0 read below shows that
    // it resets the key on taking it.
    p.store.setInt("req", 1);
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(p.store.getInt("Started"), 1);
    EXPECT_EQ(p.store.getInt("req"), 0) << "the service picked the request up in the same frame";
    ASSERT_EQ(p.analytics.events().size(), 1u);
    // The space in the name that start() passed is stored as an underscore.
    EXPECT_EQ(p.analytics.events()[0].name, "surface_used");

    EXPECT_EQ(&installPlatform(engine, options), &p) << "a second set-up changes nothing";
}

TEST(PlatformSetup, ADataFolderKeepsTheStoreAndTheEventsOnDisk) {
    test::ScratchDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    {
        Engine engine(config);
        Platform& p = installPlatform(engine, {});
        EXPECT_TRUE(p.store.persistent());
        p.store.setInt("Coins", 500);
        p.analytics.designEvent("saved");
    }
    // The first engine is destroyed at the end of the block above, so the 500 can only have come
    // from the folder.
    Engine again(config);
    EXPECT_EQ(installPlatform(again, {}).store.getInt("Coins"), 500);
    EXPECT_TRUE(std::filesystem::exists(dir / "analytics.jsonl"));
}

TEST(PlatformSetup, AnEngineWithoutAPlatformSaysSoInsteadOfHandingOutNothing) {
    Engine engine;
    EXPECT_FALSE(engine.hasPlatform());
    // A death test runs the call in a child process and passes only if that process dies with this
    // text on its error output.
    EXPECT_DEATH(engine.platform(), "no platform was set up");
}

}  // namespace
}  // namespace tv
