/*
 * Checks that analytics events are kept in memory and also appended, one JSON object per line, to
 * analytics.jsonl in the engine's data folder. Each event takes its time from the game clock when
 * it is made and goes to the file during the same call, so the tests read the file back without
 * closing anything. The later tests cover shared files, a torn last line, a folder that cannot be
 * used, no folder at all and names that are not valid UTF-8.
 */
#include "platform/services/analytics.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/services/services_test_support.hpp"

namespace tv {
namespace {

using nlohmann::json;
using test::ScratchDir;

TEST(Analytics, EventsAreKeptWithGameTimeAndAppendedAsJsonLines) {
    ScratchDir dir;
    auto engine = test::makeEngine(dir.path());
    Analytics analytics(*engine);
    engine->runFor(1.5f);
    analytics.customEvent("level_start_0", {{"level_num", 0}});
    engine->runFor(0.5f);
    analytics.designEvent("oneway 3 start");
    analytics.customEvent("LevelCompleteScreen");

    const auto& events = analytics.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[0].t, 1.5, 0.02);
    EXPECT_EQ(events[0].type, AnalyticsEventType::Custom);
    EXPECT_EQ(events[0].values, (std::vector<std::pair<std::string, int>>{{"level_num", 0}}));
    // The name is changed before the event is stored, so memory and file agree. Only design events
    // are treated this way.
    EXPECT_EQ(events[1].name, "oneway_3_start");
    EXPECT_EQ(events[1].type, AnalyticsEventType::Design);
    EXPECT_NEAR(events[1].t, 2.0, 0.02);

    EXPECT_EQ(analytics.file(), dir / "analytics.jsonl");
    const auto lines = test::readLines(analytics.file());
    ASSERT_EQ(lines.size(), 3u);
    const json first = json::parse(lines[0]);
    // The line in the file must equal what analyticsEventJson gives for the event in memory, so
    // the two forms cannot drift apart.
    EXPECT_EQ(first, analyticsEventJson(events[0]));
    EXPECT_EQ(first["type"], "custom");
    EXPECT_EQ(first["name"], "level_start_0");
    EXPECT_EQ(first["values"], json({{"level_num", 0}}));
    EXPECT_NEAR(first["t"].get<double>(), 1.5, 0.02);
    EXPECT_EQ(json::parse(lines[1])["type"], "design");
    EXPECT_EQ(json::parse(lines[1])["name"], "oneway_3_start");
    // An event without values still writes an empty object, so a reader can rely on the key being
    // there.
    EXPECT_EQ(json::parse(lines[2])["values"], json::object());
}

TEST(Analytics, EverySpaceOfADesignEventBecomesAnUnderscore) {
    // The change is one for one: two spaces give two underscores, spaces at the ends are not
    // trimmed, and a tab is not counted as a space.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"playbtn_click", "playbtn_click"}, {"more games click", "more_games_click"},
        {" both ends ", "_both_ends_"},     {"two  spaces", "two__spaces"},
        {"tab\tstays", "tab\tstays"},       {"", ""},
    };
    for (const auto& [given, sent] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(Analytics::designEventName(given), sent);
    }
}

TEST(Analytics, ASecondInstanceAppendsWithoutTouchingEarlierLines) {
    ScratchDir dir;
    {
        // The inner block ends the first instance and its engine before the bytes are read, as if
        // an earlier run had finished.
        auto engine = test::makeEngine(dir.path());
        Analytics first(*engine);
        first.designEvent("first run");
        first.customEvent("level_failed_0", {{"level_num", 0}});
    }
    const std::string before = test::readBytes(dir / "analytics.jsonl");

    auto engineA = test::makeEngine(dir.path());
    auto engineB = test::makeEngine(dir.path());
    Analytics a(*engineA);
    Analytics b(*engineB);
    // Taking turns shows that each event is added at the current end of the file. Holding events
    // back, or writing at a remembered position, would break the order a1, b1, a2 or overwrite b1.
    a.designEvent("a1");
    b.designEvent("b1");
    a.designEvent("a2");

    const std::string after = test::readBytes(dir / "analytics.jsonl");
    EXPECT_EQ(after.substr(0, before.size()), before);
    const auto lines = test::readLines(dir / "analytics.jsonl");
    std::vector<std::string> names;
    for (const std::string& line : lines)
        names.push_back(json::parse(line)["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"first_run", "level_failed_0", "a1", "b1", "a2"}));
}

TEST(Analytics, AHalfWrittenLastLineIsClosedOffBeforeNewLines) {
    ScratchDir dir;
    const std::string good = R"({"t":0,"type":"design","name":"ok","values":{}})";
    const std::string torn = R"({"t":1,"type":"des)";
    // The torn line has no newline at its end. Without closing it off first, the next event would
    // be joined to the fragment and could not be parsed either.
    test::writeBytes(dir / "analytics.jsonl", good + "\n" + torn);

    auto engine = test::makeEngine(dir.path());
    Analytics analytics(*engine);
    analytics.designEvent("after crash");
    analytics.designEvent("next");

    const auto lines = test::readLines(dir / "analytics.jsonl");
    // The good line, the fragment and two new events make four; an extra newline before the second
    // event would give a fifth, empty line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], good);
    EXPECT_EQ(lines[1], torn);
    EXPECT_EQ(json::parse(lines[2])["name"], "after_crash");
    EXPECT_EQ(json::parse(lines[3])["name"], "next");
}

TEST(Analytics, AnUnwritableFileIsReportedOnceAndEventsStayInMemory) {
    ScratchDir dir;
    // With an ordinary file in the folder's place, nothing can be created beneath it, whatever
    // rights the user running the test has.
    test::writeBytes(dir / "data", "a file where the data folder should be");
    auto engine = test::makeEngine(dir / "data");
    Analytics analytics(*engine);
    for (int i = 0; i < 3; ++i)
        analytics.designEvent("tap");
    EXPECT_EQ(analytics.events().size(), 3u);
    // Three events fail to reach the file but give one log line, so a long session does not fill
    // the log.
    EXPECT_EQ(test::logLinesContaining(*engine, "analytics:"), 1);
}

TEST(Analytics, WithoutADataFolderNothingIsWritten) {
    ScratchDir dir;
    auto engine = test::makeEngine();
    Analytics analytics(*engine);
    analytics.customEvent("level_start_1", {{"level_num", 1}});
    EXPECT_TRUE(analytics.file().empty());
    EXPECT_EQ(analytics.events().size(), 1u);
    // Having no data folder is a normal way to run, not a failure, so nothing is logged.
    EXPECT_TRUE(engine->log().lines().empty());
}

TEST(Analytics, NamesThatAreNotUtf8StillGiveAValidLine) {
    ScratchDir dir;
    auto engine = test::makeEngine(dir.path());
    Analytics analytics(*engine);
    // The byte 0xFF cannot occur in UTF-8, and the JSON library's dump throws on such text by
    // default, so the name has to be repaired before it is written.
    analytics.designEvent("bad \xFF byte");
    analytics.customEvent("ok", {{"quote\"key", -7}});
    const auto lines = test::readLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(json::accept(lines[0])) << lines[0];
    EXPECT_EQ(json::parse(lines[1])["values"]["quote\"key"], -7);
    EXPECT_NO_THROW(analyticsEventJson(analytics.events()[0]).dump());
}

}  // namespace
}  // namespace tv
