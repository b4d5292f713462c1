#pragma once
// A headless game engine for tests of game components and scenes: the whole platform (an
// in-memory store, silent audio, simulated adverts and device), the game's meshes, its shipped
// links, garage, menu texts and level table, and a scene.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/garage_lineup.hpp"
#include "content/menu_texts.hpp"
#include "content/prop_meshes.hpp"
#include "content/traffic_levels.hpp"
#include "platform/surface/platform.hpp"
#include "platform/surface/platform_setup.hpp"
#include "state/pref_keys.hpp"

namespace tv::testing {

/// The game's shipped data files (settings.json, garage.json, menu.json).
inline std::filesystem::path shippedAssets() {
    return std::filesystem::path(TV_SOURCE_DIR) / "assets";
}

/// The platform options of a headless test run: nothing on disk, adverts available, rewarded
/// videos earned, the game's mailbox keys and its shipped links.
inline PlatformOptions testPlatformOptions() {
    PlatformOptions options;
    options.linkDefaults =
        loadLinkSettingsFile(shippedAssets() / "settings.json", {}, true, "no links").settings;
    options.headless = true;
    options.adsMailbox = {keys::RewardAdCallDB, keys::RewardWacthed, keys::playServicescheck};
    options.adsAvailable = true;
    options.rewardPolicy = RewardPolicy::Earn;
    return options;
}

/// Build a scene with load(), drive it with step(), look at it through platform() and engine.
class GameTest : public ::testing::Test {
  protected:
    GameTest() {
        installPlatform(engine, testPlatformOptions());
        useGarageLineup(engine, loadGarageLineup(shippedAssets() / "garage.json").lineup);
        useMenuTexts(engine, loadMenuTexts(shippedAssets() / "menu.json").texts);
        useTrafficLevels(engine, loadTrafficLevels(shippedAssets() / "traffic_levels.json").table);
        registerPropMeshes();
    }

    /// Builds a scene at once from `builder`.
    void load(std::string name, const SceneBuilder& builder) {
        engine.loadSceneNow(std::move(name), builder);
    }
    /// Runs frames of `frame` seconds until `seconds` of real time have passed.
    void step(float seconds, float frame = 1.0f / 60) { engine.runFor(seconds, frame); }
    Scene& scene() { return engine.scene(); }
    Platform& platform() { return engine.platform(); }

    Engine engine;
};

}  // namespace tv::testing
