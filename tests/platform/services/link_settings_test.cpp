#include "platform/services/link_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/link_check.hpp"
#include "platform/services/services_setup.hpp"
#include "platform/services/services_test_support.hpp"
#include "platform/services/url_encoding.hpp"

namespace tv {
namespace {

using test::ScratchDir;

const std::filesystem::path kShippedDefaults =
    std::filesystem::path(TV_SOURCE_DIR) / "assets" / "settings.json";

bool sameSettings(const LinkSettings& a, const LinkSettings& b) {
    return a.storePageLink == b.storePageLink && a.shareText == b.shareText &&
           a.webSharePage == b.webSharePage && a.otherGameLinks == b.otherGameLinks &&
           a.makerStorePage == b.makerStorePage && a.appStoreInstalled == b.appStoreInstalled;
}

TEST(LinkSettings, ShippedDefaultsLoadCleanlyAndMatchTheBuiltInOnes) {
    const LinkSettingsLoad load = loadLinkSettings(kShippedDefaults, {});
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    EXPECT_TRUE(sameSettings(load.settings, LinkSettings::builtIn()));
    EXPECT_EQ(load.settings.shareText.rfind("Torvanta:", 0), 0u);
    std::vector<std::string> links = {load.settings.storePageLink, load.settings.makerStorePage,
                                      load.settings.webShareUrl(load.settings.storePageLink)};
    links.insert(links.end(), load.settings.otherGameLinks.begin(), load.settings.otherGameLinks.end());
    for (const std::string& link : links) {
        SCOPED_TRACE(link);
        EXPECT_TRUE(checkOpenableLink(link).ok);
    }
}

TEST(LinkSettings, TheDataFolderOverridesOnlyWhatItNames) {
    ScratchDir dir;
    test::writeBytes(dir / "settings.json", R"({
        // a player's own links
        "links": {"storePage": "https://mirror.torvanta.example/store"},
        "appStoreInstalled": false,
        "window": {"width": 1280}
    })");
    const LinkSettingsLoad load = loadLinkSettings(kShippedDefaults, dir.path());
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    EXPECT_EQ(load.settings.storePageLink, "https://mirror.torvanta.example/store");
    EXPECT_FALSE(load.settings.appStoreInstalled);
    EXPECT_EQ(load.settings.makerStorePage, LinkSettings::builtIn().makerStorePage);
    EXPECT_EQ(load.settings.otherGameLinks, LinkSettings::builtIn().otherGameLinks);
}

TEST(LinkSettings, ADamagedOverrideIsReportedInOneLineAndChangesNothing) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"not JSON", R"({"links": {"storePage": "https://x.example")"},
        {"not an object", R"(["https://x.example"])"},
        {"links not an object", R"({"links": "https://x.example"})"},
        {"link not a text", R"({"links": {"storePage": 5}})"},
        {"three game links",
         R"({"links": {"otherGames": ["https://a.example", "https://b.example", "https://c.example"]}})"},
        {"a game link not a text",
         R"({"links": {"otherGames": ["https://a.example", 2, "https://c.example", "https://d.example"]}})"},
        {"flag not a boolean", R"({"appStoreInstalled": "yes"})"},
        {"good keys before a bad one",
         R"({"appStoreInstalled": false, "links": {"storePage": "https://x.example", "shareText": 7}})"},
        {"empty file", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        test::writeBytes(dir / "settings.json", text);
        const LinkSettingsLoad load = loadLinkSettings(kShippedDefaults, dir.path());
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find((dir / "settings.json").string()), std::string::npos)
            << load.problems[0];
        EXPECT_EQ(load.problems[0].find('\n'), std::string::npos);
        EXPECT_TRUE(sameSettings(load.settings, LinkSettings::builtIn()));
    }
}

TEST(LinkSettings, MissingShippedDefaultsFallBackToTheBuiltInLinks) {
    ScratchDir dir;
    const LinkSettingsLoad load = loadLinkSettings(dir / "assets" / "settings.json", dir.path());
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("is missing"), std::string::npos);
    EXPECT_TRUE(sameSettings(load.settings, LinkSettings::builtIn()));
}

TEST(LinkSettings, TheWebSharePageCarriesTheLinkPercentEncodedInU) {
    LinkSettings settings = LinkSettings::builtIn();
    settings.webSharePage = "https://torvanta.example/share";
    EXPECT_EQ(
        settings.webShareUrl("https://torvanta.example/store?id=7&ref=menu"),
        "https://torvanta.example/share?u=https%3A%2F%2Ftorvanta.example%2Fstore%3Fid%3D7%26ref%3Dmenu");

    const std::vector<std::pair<std::string, std::string>> pages = {
        {"https://torvanta.example/share?lang=en", "https://torvanta.example/share?lang=en&u=a%20b"},
        {"https://torvanta.example/share?", "https://torvanta.example/share?u=a%20b"},
        {"https://torvanta.example/share#top", "https://torvanta.example/share?u=a%20b#top"},
    };
    for (const auto& [page, expected] : pages) {
        SCOPED_TRACE(page);
        settings.webSharePage = page;
        EXPECT_EQ(settings.webShareUrl("a b"), expected);
    }
    EXPECT_EQ(percentEncode("Az09-._~ #%+\xC3\xA9"), "Az09-._~%20%23%25%2B%C3%A9");
}

TEST(LinkSettings, ServicesTakeTheAppStoreFlagFromTheSettings) {
    ScratchDir dir;
    test::writeBytes(dir / "settings.json", R"({"appStoreInstalled": false})");
    auto engine = test::makeEngine(dir.path());
    ServicesSetup setup;
    setup.assetsDir = kShippedDefaults.parent_path();
    setup.meminfoFile = test::writeMeminfo(dir, 8LL * 1024 * 1024);
    const Services services = addServices(*engine, test::storeOf(*engine), setup);
    EXPECT_FALSE(services.ads.available());
    EXPECT_EQ(test::storeOf(*engine).getInt(test::kAdsAvailableKey), 0);
    EXPECT_FALSE(services.device.links().appStoreInstalled);
    EXPECT_EQ(engine->findSubsystem<AdsService>(), &services.ads);
    EXPECT_EQ(engine->findSubsystem<Analytics>(), &services.analytics);
    EXPECT_EQ(engine->findSubsystem<Device>(), &services.device);
    EXPECT_EQ(services.analytics.file(), dir / "analytics.jsonl");
}

}  // namespace
}  // namespace tv
