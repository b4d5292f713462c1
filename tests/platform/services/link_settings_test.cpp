/*
 * Checks how link settings are put together: the game's links form the base, a settings.json in
 * the player's data folder overrides parts of it, and problems come back as one-line texts beside
 * settings that can still be used. The loading tests write a file into a scratch folder, load it
 * over gameDefaults() and compare the result. Damage to the file as a whole drops the entire
 * override, while a single refused link falls back alone. The last tests build share addresses and
 * follow the app store flag into the services of an engine.
 */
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

// The links a game hands the platform as its defaults.
LinkSettings gameDefaults() {
    LinkSettings s;
    s.storePageLink = "https://links.example/store/game";
    s.shareText = "Game:";
    s.webSharePage = "https://links.example/share";
    s.otherGameLinks = {"https://links.example/games/1", "https://links.example/games/2",
                        "https://links.example/games/3", "https://links.example/games/4"};
    s.makerStorePage = "https://links.example/maker";
    return s;
}

// Names the fields one by one, so a field added to LinkSettings goes unnoticed by these tests
// until it is compared here as well.
bool sameSettings(const LinkSettings& a, const LinkSettings& b) {
    return a.storePageLink == b.storePageLink && a.shareText == b.shareText &&
           a.webSharePage == b.webSharePage && a.otherGameLinks == b.otherGameLinks &&
           a.makerStorePage == b.makerStorePage && a.appStoreInstalled == b.appStoreInstalled;
}

TEST(LinkSettings, ThePlatformHasNoLinksOfItsOwnAndTakesTheGamesWhenThePlayerHasNone) {
    const LinkSettings none;
    EXPECT_TRUE(none.storePageLink.empty() && none.shareText.empty() && none.webSharePage.empty() &&
                none.makerStorePage.empty());
    for (const std::string& link : none.otherGameLinks)
        EXPECT_TRUE(link.empty());
    ScratchDir dir;
    const LinkSettingsLoad load = loadLinkSettings(gameDefaults(), dir.path());
    EXPECT_TRUE(load.problems.empty());
    EXPECT_TRUE(sameSettings(load.settings, gameDefaults()));
    EXPECT_TRUE(sameSettings(loadLinkSettings(gameDefaults(), {}).settings, gameDefaults()))
        << "no data folder";
}

TEST(LinkSettings, TheDataFolderOverridesOnlyWhatItNames) {
    ScratchDir dir;
    // The file holds a // comment, which strict JSON forbids, and a "window" key the links have no
    // use for. Both must pass without a problem, so the settings file can be annotated and hold
    // other entries too.
    test::writeBytes(dir / "settings.json", R"({
        // a player's own links
        "links": {"storePage": "https://mirror.links.example/store"},
        "appStoreInstalled": false,
        "window": {"width": 1280}
    })");
    const LinkSettingsLoad load = loadLinkSettings(gameDefaults(), dir.path());
    EXPECT_TRUE(load.problems.empty()) << load.problems.front();
    EXPECT_EQ(load.settings.storePageLink, "https://mirror.links.example/store");
    EXPECT_FALSE(load.settings.appStoreInstalled);
    EXPECT_EQ(load.settings.makerStorePage, gameDefaults().makerStorePage);
    EXPECT_EQ(load.settings.otherGameLinks, gameDefaults().otherGameLinks);
}

TEST(LinkSettings, ADamagedOverrideIsReportedInOneLineAndChangesNothing) {
    // A good key before a bad one must not stick: appStoreInstalled false is well formed, yet the
    // number in shareText undoes it too, so values may not be applied as they are read. 1e400 lies
    // beyond the largest double, about 1.8e308, and spoils the file even under a key the settings
    // do not use. An empty file counts as damage, unlike an absent one.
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
        const LinkSettingsLoad load = loadLinkSettings(gameDefaults(), dir.path());
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find((dir / "settings.json").string()), std::string::npos)
            << load.problems[0];
        EXPECT_EQ(load.problems[0].find('\n'), std::string::npos);
        EXPECT_TRUE(sameSettings(load.settings, gameDefaults()));
    }
}

TEST(LinkSettings, SomethingOtherThanASmallFileInPlaceOfTheOverrideIsRefusedInOneLine) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
        const char* mentions;
    };
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a loader
    // that opened it before looking at its kind could hang the test.
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "is a directory"},
        {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "not a regular file"},
        {"over a megabyte",
         [](const std::filesystem::path& f) {
             // Valid JSON of 13 characters followed by 1048576 spaces gives 1048589 bytes, just
             // over 1 MB, so size is the one reason left to refuse it.
             test::writeBytes(f, "{\"links\": {}}" + std::string(1024 * 1024, ' '));
         },
         "larger than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.make(dir / "settings.json");
        const LinkSettingsLoad load = loadLinkSettings(gameDefaults(), dir.path());
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find(c.mentions), std::string::npos) << load.problems[0];
        EXPECT_NE(load.problems[0].find("using the default links"), std::string::npos) << load.problems[0];
        EXPECT_TRUE(sameSettings(load.settings, gameDefaults()));
    }
}

TEST(LinkSettings, ALinkThatWouldBeRefusedFallsBackToTheDefaultWhenLoaded) {
    struct Case {
        const char* name;
        std::string json;
        const char* key;
    };
    // The prefix has 22 characters, so the link has 2070 and breaks the 2048 limit by length
    // alone.
    const std::string tooLong = "https://links.example/" + std::string(2048, 'a');
    // The first text needs the delimiter j: its JSON contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early. Game links are counted from 0 in the keys,
    // so [2] is the third.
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
        const LinkSettingsLoad load = loadLinkSettings(gameDefaults(), dir.path());
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find(std::string("\"") + c.key + "\" is refused"), std::string::npos)
            << load.problems[0];
        EXPECT_NE(load.problems[0].find((dir / "settings.json").string()), std::string::npos);
        // Unlike a damaged file, a refused link costs just itself: the other three game links from
        // the file are kept, and position 2 takes the game's own third link.
        LinkSettings expected = gameDefaults();
        if (std::string(c.name) == "one game link of four")
            expected.otherGameLinks = {"https://a.example", "https://b.example",
                                       gameDefaults().otherGameLinks[2], "https://d.example"};
        EXPECT_TRUE(sameSettings(load.settings, expected));
    }
}

TEST(LinkSettings, ALongShareTextIsCutToItsCapOnACharacterBoundary) {
    ScratchDir dir;
    // Starts with 5 characters and grows by 2 characters, but 3 bytes, per round, since ü takes
    // two bytes. Counting bytes instead of characters would cut at the wrong place and could split
    // a ü in half.
    std::string text = "Game:";
    while (utf8Length(text) < kMaxShareTextCharacters + 50)
        text += " \xC3\xBC";
    test::writeBytes(dir / "settings.json", R"({"links": {"shareText": ")" + text + R"("}})");
    const LinkSettingsLoad load = loadLinkSettings(gameDefaults(), dir.path());
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("links.shareText"), std::string::npos) << load.problems[0];
    EXPECT_EQ(utf8Length(load.settings.shareText), kMaxShareTextCharacters);
    EXPECT_TRUE(isValidUtf8(load.settings.shareText));
    // rfind from position 0 tests for a prefix: the cut text must be the start of the original,
    // with nothing added.
    EXPECT_EQ(text.rfind(load.settings.shareText, 0), 0u);

    test::writeBytes(dir / "settings.json", R"({"links": {"shareText": "Game: short"}})");
    const LinkSettingsLoad shortText = loadLinkSettings(gameDefaults(), dir.path());
    EXPECT_TRUE(shortText.problems.empty());
    EXPECT_EQ(shortText.settings.shareText, "Game: short");
}

TEST(LinkSettings, ARequiredFileThatIsMissingIsToldAndLeavesItsBase) {
    ScratchDir dir;
    // The assets folder was not created, so the file cannot exist. The last argument is the
    // wording a problem uses for what it falls back to.
    const LinkSettingsLoad load = loadLinkSettingsFile(dir / "assets" / "settings.json", gameDefaults(),
                                                       /*required=*/true, "the base links");
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_NE(load.problems[0].find("is missing"), std::string::npos);
    EXPECT_NE(load.problems[0].find("using the base links"), std::string::npos);
    EXPECT_TRUE(sameSettings(load.settings, gameDefaults()));
    const LinkSettingsLoad optional = loadLinkSettingsFile(dir / "assets" / "settings.json", gameDefaults(),
                                                           /*required=*/false, "the base links");
    EXPECT_TRUE(optional.problems.empty());
}

TEST(LinkSettings, TheWebSharePageCarriesTheLinkPercentEncodedInU) {
    LinkSettings settings = gameDefaults();
    settings.webSharePage = "https://links.example/share";
    // The link's own ?, = and & must be encoded too; a bare & would end u early and hand ref=menu
    // to the share page as a parameter of its own.
    EXPECT_EQ(settings.webShareUrl("https://links.example/store?id=7&ref=menu"),
              "https://links.example/share?u=https%3A%2F%2Flinks.example%2Fstore%3Fid%3D7%26ref%3Dmenu");

    // Three ways to join u to a page: after an existing query with &, after a bare ? with nothing
    // more, and before a #, because whatever follows # is the fragment and is not sent to the
    // server.
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"https://links.example/share?lang=en", "https://links.example/share?lang=en&u=a%20b"},
        {"https://links.example/share?", "https://links.example/share?u=a%20b"},
        {"https://links.example/share#top", "https://links.example/share?u=a%20b#top"},
    };
    for (const auto& [page, expected] : pages) {
        SCOPED_TRACE(page);
        settings.webSharePage = page;
        EXPECT_EQ(settings.webShareUrl("a b"), expected);
    }
    // Letters, digits and - . _ ~ pass through; the rest is encoded byte by byte, so é, two bytes
    // in UTF-8, becomes %C3%A9, and a space becomes %20 rather than +.
    EXPECT_EQ(percentEncode("Az09-._~ #%+\xC3\xA9"), "Az09-._~%20%23%25%2B%C3%A9");
}

TEST(LinkSettings, ServicesTakeTheAppStoreFlagFromTheSettings) {
    ScratchDir dir;
    test::writeBytes(dir / "settings.json", R"({"appStoreInstalled": false})");
    auto engine = test::makeEngine(dir.path());
    ServicesSetup setup;
    setup.linkDefaults = gameDefaults();
    setup.meminfoFile = test::writeMeminfo(dir, 8LL * 1024 * 1024);
    const Services services = addServices(*engine, test::storeOf(*engine), setup);
    EXPECT_FALSE(services.ads.available());
    EXPECT_EQ(test::storeOf(*engine).getInt(test::kAdsAvailableKey), 0);
    EXPECT_FALSE(services.device.links().appStoreInstalled);
    EXPECT_EQ(services.device.links().storePageLink, gameDefaults().storePageLink);
    // Equal addresses show that services refers to the objects the engine holds, not to copies, so
    // it must not be used once the engine is gone.
    EXPECT_EQ(engine->findSubsystem<AdsService>(), &services.ads);
    EXPECT_EQ(engine->findSubsystem<Analytics>(), &services.analytics);
    EXPECT_EQ(engine->findSubsystem<Device>(), &services.device);
    EXPECT_EQ(services.analytics.file(), dir / "analytics.jsonl");
}

}  // namespace
}  // namespace tv
