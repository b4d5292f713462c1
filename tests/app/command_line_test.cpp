/*
 * Feeds hand-written argument lists to parseCommandLine and checks the CommandLine it returns,
 * without starting the binary. On success ok() holds and options carries the converted values; on
 * failure ok() is false and error holds a message. Accepted forms are checked field by field,
 * rejected ones through a table that pairs each bad line with the text its error must contain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.hpp"

namespace tv {
namespace {

// Puts a program name in front, because the parser takes an argc/argv pair in the form main
// receives. The list is taken by value, so the insert leaves the caller's copy, such as a row of
// the const table below, unchanged.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "torvanta");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, AcceptsTheDocumentedForms) {
    CommandLine run = parse(
        {"--headless", "--scenario", "a.json", "--report", "out.json", "--data-dir", "d", "--seed", "7"});
    ASSERT_TRUE(run.ok()) << run.error;
    EXPECT_TRUE(run.options.headless);
    EXPECT_EQ(run.options.scenario->string(), "a.json");
    EXPECT_EQ(run.options.report->string(), "out.json");
    EXPECT_EQ(run.options.dataDir->string(), "d");
    EXPECT_EQ(*run.options.seed, 7u);

    CommandLine window = parse({"--size", "1920x1080", "--fullscreen", "--scene", "Sandbox", "--level", "3"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_EQ(window.options.width, 1920);
    EXPECT_EQ(window.options.height, 1080);
    EXPECT_TRUE(window.options.fullscreen);
    EXPECT_EQ(*window.options.scene, "Sandbox");
    EXPECT_EQ(*window.options.level, 3);
    EXPECT_TRUE(parse({"--help"}).options.help);
    // An audit takes the place of a scenario after --headless, which on its own is refused in the
    // table below.
    CommandLine audit = parse({"--headless", "--audit-economy"});
    ASSERT_TRUE(audit.ok()) << audit.error;
    EXPECT_TRUE(audit.options.auditEconomy);
    CommandLine races = parse({"--headless", "--audit-races", "--jobs", "4", "--only", "1-24"});
    ASSERT_TRUE(races.ok()) << races.error;
    EXPECT_TRUE(races.options.auditRaces);
    EXPECT_EQ(races.options.jobs, 4);
    // No --fps and --fps 0 are different results: the first leaves the field unset, the second
    // sets it to 0.
    EXPECT_FALSE(window.options.fps) << "the display's rate unless asked";
    CommandLine anchors = parse({"--ui-anchor", "MainMenuScene:MenuCanvas/Garage", "--size", "1600x900"});
    ASSERT_TRUE(anchors.ok()) << anchors.error;
    EXPECT_EQ(*anchors.options.uiAnchor, "MainMenuScene:MenuCanvas/Garage");
    EXPECT_EQ(anchors.options.width, 1600);
    EXPECT_EQ(*parse({"--fps", "30"}).options.fps, 30);
    EXPECT_EQ(*parse({"--fps", "0"}).options.fps, 0) << "no cap";
}

TEST(CommandLine, NamesTheProblemWithABadLine) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // The expected text is not always the argument given: a bare --headless must name --scenario,
    // the option it lacks. Some values are well formed but out of range, such as 10x10 for --size
    // and 1001 for --fps.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--headless"}, "--scenario"},
        {{"--headless", "--scenario"}, "--scenario"},
        {{"--seed", "-1", "--headless", "--scenario", "a"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--size", "big"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--level", "-2"}, "--level"},
        {{"--report", "r.json"}, "--report"},
        {{"--audit-economy"}, "--audit-economy"},
        {{"--headless", "--audit-economy", "--scenario", "a.json"}, "--audit-economy"},
        {{"--ui-anchor"}, "--ui-anchor"},
        {{"--ui-anchor", ":Canvas"}, "--ui-anchor"},
        {{"--ui-anchor", "MainMenuScene", "--headless", "--scenario", "a.json"}, "--ui-anchor"},
        {{"--fps"}, "--fps"},
        {{"--fps", "-5"}, "--fps"},
        {{"--fps", "1001"}, "--fps"},
        {{"--fps", "fast"}, "--fps"},
        {{"--headless", "--audit-races", "--jobs", "0"}, "--jobs"},
        {{"--headless", "--audit-races", "--car", "2"}, "--car"},
        {{"--headless", "--autopilot", "--jobs", "2"}, "--jobs"},
    };
    for (const Case& c : cases) {
        CommandLine line = parse(c.args);
        SCOPED_TRACE(c.mentions);
        EXPECT_FALSE(line.ok());
        EXPECT_NE(line.error.find(c.mentions), std::string::npos) << line.error;
        // The message must also stay on one line, so a newline anywhere in it fails the row.
        EXPECT_EQ(line.error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace tv
