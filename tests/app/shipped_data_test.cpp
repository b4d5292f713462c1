/*
 * Checks the game's link settings, garage line-up and menu texts as they lie in the source tree's
 * assets folder. The first two tests read the link settings directly, from the assets and from an
 * empty folder. The last builds a whole engine and compares what it carries with the same files
 * loaded afresh.
 */
#include "app/shipped_data.hpp"

#include <gtest/gtest.h>

#include "app/game_setup.hpp"
#include "content/garage_lineup.hpp"
#include "content/menu_texts.hpp"
#include "platform/services/link_check.hpp"
#include "platform/surface/platform.hpp"
#include "support/scratch_dir.hpp"

namespace tv {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(TV_SOURCE_DIR) / "assets";

TEST(ShippedData, TheGamesLinksLoadCleanlyAndEveryOneWouldOpen) {
    const LinkSettingsLoad load = shippedLinkSettings(kAssets);
    // The first problem is streamed only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(load.problems.empty()) << load.problems.front();
    EXPECT_EQ(load.settings.shareText, "Torvanta:");
    std::vector<std::string> links = {load.settings.storePageLink, load.settings.makerStorePage,
                                      load.settings.webShareUrl(load.settings.storePageLink)};
    links.insert(links.end(), load.settings.otherGameLinks.begin(), load.settings.otherGameLinks.end());
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(checkOpenableLink(link).ok);
    }
}

TEST(ShippedData, WithoutItsSettingsFileTheGameSaysSoAndKeepsNoLinks) {
    test::ScratchDir dir;
    const LinkSettingsLoad load = shippedLinkSettings(dir.path());
    // Stops the test unless there is exactly one problem, which the index 0 below needs.
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("is missing"), std::string::npos) << load.problems[0];
    EXPECT_TRUE(load.settings.storePageLink.empty());
    EXPECT_TRUE(load.settings.shareText.empty());
}

TEST(ShippedData, TheGamesEngineCarriesItsLinksGarageAndMenuTexts) {
    test::ScratchDir dir;
    GameSetup setup;
    // A fresh scratch folder as the data directory keeps state from earlier runs out of the
    // comparison.
    setup.dataDir = dir.path();
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    const LinkSettings& links = engine->platform().device.links();
    EXPECT_EQ(links.shareText, shippedLinkSettings(kAssets).settings.shareText);
    EXPECT_EQ(links.storePageLink, shippedLinkSettings(kAssets).settings.storePageLink);
    EXPECT_EQ(garageLineup(*engine).cars.size(),
              loadGarageLineup(kAssets / "garage.json").lineup.cars.size());
    EXPECT_EQ(menuTexts(*engine).modes[1].title, loadMenuTexts(kAssets / "menu.json").texts.modes[1].title);
    for (const LogLine& line : engine->log().lines())
        EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

}  // namespace
}  // namespace tv
