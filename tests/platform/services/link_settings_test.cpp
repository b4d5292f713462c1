#include "platform/services/link_settings.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/core/utf8.hpp"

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
        {"number beyond double range", R"({"x": 1e400})"},
        {"link beyond double range", R"({"links": {"storePage": -1e999}})"},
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

TEST(LinkSettings, SomethingOtherThanASmallFileInPlaceOfTheOverrideIsRefusedInOneLine) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
        const char* mentions;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "is a directory"},
        {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "not a regular file"},
        {"over a megabyte",
         [](const std::filesystem::path& f) {
             test::writeBytes(f, "{\"links\": {}}" + std::string(1024 * 1024, ' '));
         },
         "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.make(dir / "settings.json");
        const LinkSettingsLoad load = loadLinkSettings(kShippedDefaults, dir.path());
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find(c.mentions), std::string::npos) << load.problems[0];
        EXPECT_NE(load.problems[0].find("using the default links"), std::string::npos) << load.problems[0];
        EXPECT_TRUE(sameSettings(load.settings, LinkSettings::builtIn()));
    }
}

TEST(LinkSettings, ALinkThatWouldBeRefusedFallsBackToTheDefaultWhenLoaded) {
    struct Case {
        const char* name;
        std::string json;
        const char* key;
    };
    const std::string tooLong = "https://torvanta.example/" + std::string(2048, 'a');
    const std::vector<Case> cases = {
        {"script", R"j({"links": {"storePage": "javascript:alert(1)"}})j", "links.storePage"},
        {"local file", R"({"links": {"makerStorePage": "file:///etc/passwd"}})", "links.makerStorePage"},
        {"over 2048 characters", R"({"links": {"webSharePage": ")" + tooLong + R"("}})",
         "links.webSharePage"},
        {"one game link of four",
         R"({"links": {"otherGames": ["https://a.example", "https://b.example", "data:text/html,hi",
                                      "https://d.example"]}})",
         "links.otherGames[2]"},
        {"no host", R"({"links": {"storePage": "https:///store"}})", "links.storePage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        test::writeBytes(dir / "settings.json", c.json);
        const LinkSettingsLoad load = loadLinkSettings(kShippedDefaults, dir.path());
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find(std::string("\"") + c.key + "\" is refused"), std::string::npos)
            << load.problems[0];
        EXPECT_NE(load.problems[0].find((dir / "settings.json").string()), std::string::npos);
        LinkSettings expected = LinkSettings::builtIn();
        if (std::string(c.name) == "one game link of four")
            expected.otherGameLinks = {"https://a.example", "https://b.example",
                                       LinkSettings::builtIn().otherGameLinks[2], "https://d.example"};
        EXPECT_TRUE(sameSettings(load.settings, expected));
    }
}

TEST(LinkSettings, ALongShareTextIsCutToItsCapOnACharacterBoundary) {
    ScratchDir dir;
    std::string text = "Torvanta:";
    while (utf8Length(text) < kMaxShareTextCharacters + 50)
        text += " \xC3\xBC";
    test::writeBytes(dir / "settings.json", R"({"links": {"shareText": ")" + text + R"("}})");
    const LinkSettingsLoad load = loadLinkSettings(kShippedDefaults, dir.path());
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("links.shareText"), std::string::npos) << load.problems[0];
    EXPECT_EQ(utf8Length(load.settings.shareText), kMaxShareTextCharacters);
    EXPECT_TRUE(isValidUtf8(load.settings.shareText));
    EXPECT_EQ(text.rfind(load.settings.shareText, 0), 0u);

    test::writeBytes(dir / "settings.json", R"({"links": {"shareText": "Torvanta: short"}})");
    const LinkSettingsLoad shortText = loadLinkSettings(kShippedDefaults, dir.path());
    EXPECT_TRUE(shortText.problems.empty());
    EXPECT_EQ(shortText.settings.shareText, "Torvanta: short");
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
