// Work shared over forked processes: every answer comes back under its own index, whatever the
// number of processes, and a process that dies leaves its unanswered work marked as not arrived.
#include "app/child_jobs.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>

namespace tv::testing {
namespace {

using json = nlohmann::json;

TEST(ChildJobs, EveryAnswerArrivesUnderItsIndexForAnyNumberOfProcesses) {
    for (const int jobs : {1, 2, 3, 7, 50}) {
        std::map<std::size_t, std::string> answers;
        const std::vector<bool> arrived = runForkedJobs(
            7, jobs,
            [](std::size_t i) {
                return json{{"square", i * i}, {"pid", ::getpid()}};
            },
            [&](std::size_t i, const json& answer) {
                EXPECT_FALSE(answers.count(i)) << "twice: " << i;
                answers[i] = std::to_string(answer.value("square", -1));
            });
        ASSERT_EQ(arrived.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_TRUE(arrived[i]) << "jobs " << jobs << ", work " << i;
            EXPECT_EQ(answers[i], std::to_string(i * i)) << "jobs " << jobs;
        }
    }
}

TEST(ChildJobs, TheWorkIsDoneInOtherProcesses) {
    const pid_t here = ::getpid();
    runForkedJobs(
        2, 2, [](std::size_t) { return json(::getpid()); },
        [&](std::size_t, const json& answer) { EXPECT_NE(answer.get<pid_t>(), here); });
}

TEST(ChildJobs, WorkLeftByAProcessThatDiedIsMarkedAsNotArrived) {
    // Two processes: the first takes 0, 2, 4 and dies at 2; the second answers 1, 3, 5.
    std::vector<std::size_t> got;
    const std::vector<bool> arrived = runForkedJobs(
        6, 2,
        [](std::size_t i) {
            if (i == 2)
                _exit(9);
            return json(i);
        },
        [&](std::size_t i, const json&) { got.push_back(i); });
    EXPECT_EQ(arrived, (std::vector<bool>{true, true, false, true, false, true}));
    EXPECT_EQ(got.size(), 4u);
}

TEST(ChildJobs, NoWorkStartsNoProcess) {
    bool called = false;
    const std::vector<bool> arrived = runForkedJobs(
        0, 4,
        [&](std::size_t) {
            called = true;
            return json();
        },
        [&](std::size_t, const json&) { called = true; });
    EXPECT_TRUE(arrived.empty());
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tv::testing
