/*
 * Starts real programs through ChildProcesses and checks how arguments are passed, how a failed
 * start is reported and how finished children are collected. Spawning gives an id or nothing;
 * afterwards the caller either waits for that id or polls reapFinished until none are running.
 * Problems arrive as text lines through the sink given at construction.
 */
#include "platform/services/child_processes.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/services_test_support.hpp"

namespace tv {
namespace {

// The sink keeps a pointer to this object, so it must stay where it is and outlive the
// ChildProcesses using it; the tests declare it first for that reason.
struct Problems {
    std::vector<std::string> lines;
    ChildProcesses::ProblemSink sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

TEST(ChildProcesses, ArgumentsReachTheProgramAsTheyStandWithNoShellBetween) {
    test::ScratchDir dir;
    Problems problems;
    ChildProcesses children(problems.sink());
    // A shell would run the $(...) and split at ';' and '|'; passed as one argument it is a file name.
    const auto target = dir / "a;touch pwned|b$(touch pwned)`id`&c";
    const auto pid = children.spawn({"touch", target.string()});
    ASSERT_TRUE(pid.has_value());
    // Waiting comes before the file checks, as the program may not have run yet when spawn
    // returns.
    EXPECT_EQ(children.waitFor(*pid), 0);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    // A shell would have created the relative name in the current folder, so that place is checked
    // as well as the scratch folder.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_TRUE(problems.lines.empty());
}

TEST(ChildProcesses, AProgramThatIsNotInstalledIsReported) {
    Problems problems;
    ChildProcesses children(problems.sink());
    EXPECT_FALSE(children.spawn({"tv-no-such-opener-program"}).has_value());
    ASSERT_EQ(problems.lines.size(), 1u);
    EXPECT_NE(problems.lines[0].find("could not start tv-no-such-opener-program"), std::string::npos);
    // A failed start leaves no child behind that would need to be reaped.
    EXPECT_EQ(children.running(), 0u);
}

TEST(ChildProcesses, FinishedChildrenAreReapedAndFailuresReported) {
    Problems problems;
    ChildProcesses children(problems.sink());
    ASSERT_TRUE(children.spawn({"true"}).has_value());
    ASSERT_TRUE(children.spawn({"false"}).has_value());
    // Polling as the frame loop does; the bound only keeps a broken build from hanging.
    for (int i = 0; i < 500 && children.running() > 0; ++i) {
        children.reapFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(children.running(), 0u);
    // Both children are reaped, but only the one that ended with a status other than 0 gives a
    // line.
    ASSERT_EQ(problems.lines.size(), 1u);
    EXPECT_EQ(problems.lines[0], "false ended with status 1");
}

}  // namespace
}  // namespace tv
