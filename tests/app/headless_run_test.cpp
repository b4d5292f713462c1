/*
 * Runs the game's binary on small scenarios and checks what comes back: the exit code, the JSON
 * report and the text on standard error. Code 0 goes with a scenario that ran through, 1 with a
 * step that failed but is still reported, 2 with input or output the run refuses. Most tests start
 * the game through the fixture's run or runBinary; those that need their own redirections or
 * signals start TV_TORVANTA_BIN by std::system or by fork and exec. Scenarios, stores and captured
 * output live under the fixture's dir_, and a data folder carries state from one run to the next
 * only when a test passes it again.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "headless_run.hpp"
#include "platform/store/store_test_support.hpp"

namespace tv::testing {
namespace {

TEST_F(HeadlessRun, AScenarioThatRanExitsZeroWithAReport) {
    RunResult r = run(R"({"prefs": {"TotalScore": 40}, "steps": [{"frames": 3}, {"snapshot": "early"},
                   {"until": {"scene": "MainMenuScene"}, "timeout": 5}]})");
    // The exit code is asserted before parsing, since json::parse throws on text that is no report
    // and would hide the message in r.err.
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    EXPECT_TRUE(report["ok"].get<bool>());
    EXPECT_EQ(report["prefs"]["TotalScore"], 40);
    // The scenario asks for one snapshot and the report holds two: the run adds its own, labelled
    // "end", when it is over.
    ASSERT_EQ(report["snapshots"].size(), 2u);
    EXPECT_EQ(report["snapshots"][0]["label"], "early");
    EXPECT_EQ(report["snapshots"][0]["frame"], 3);
    EXPECT_EQ(report["snapshots"][1]["label"], "end");
    EXPECT_EQ(report["snapshots"][1]["scene"], "MainMenuScene");
}

TEST_F(HeadlessRun, AFailingStepIsReportedWithExitCodeOne) {
    struct Case {
        const char* steps;
        const char* mentions;
    };
    const Case cases[] = {
        {R"([{"until": {"scene": "Level1"}, "timeout": 0.5}])", "timed out"},
        {R"([{"press": "RCCCanvas/NoSuchButton"}])", "no such object"},
        {R"([{"call": {"component": "GameMangerScript", "op": "Pausebutton"}}])", "GameMangerScript"},
        {R"([{"call": {"component": "SplashScript", "op": "Fly"}}])", "Fly"},
        {R"([{"set": {"component": "Canvas", "field": "sortOrder", "value": "soon"}}])", "sortOrder"},
        {R"([{"move": {"object": "tag:Nothing", "to": [0, 0, 0]}}])", "tag:Nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        RunResult r = run(std::string(R"({"steps": )") + c.steps + "}");
        // EXPECT lets the remaining cases run; the size check further down is an ASSERT because
        // errors[0] is read right after it.
        EXPECT_EQ(r.code, 1) << r.err;
        const json report = json::parse(r.out);
        EXPECT_FALSE(report["ok"].get<bool>());
        ASSERT_EQ(report["errors"].size(), 1u);
        EXPECT_NE(report["errors"][0]["message"].get<std::string>().find(c.mentions), std::string::npos)
            << report["errors"][0];
        // A failed step still leaves the closing snapshot, so the report shows the state in which
        // the run stopped.
        EXPECT_EQ(report["snapshots"].back()["label"], "end");
    }
}

TEST_F(HeadlessRun, BadFilesAndArgumentsExitTwoWithOneLine) {
    RunResult badJson = run("{ not json");
    EXPECT_EQ(badJson.code, 2);
    EXPECT_TRUE(badJson.out.empty());
    EXPECT_NE(badJson.err.find("not valid JSON"), std::string::npos);
    EXPECT_EQ(std::count(badJson.err.begin(), badJson.err.end(), '\n'), 1);

    // This text is valid JSON, but a scene nobody knows is refused like a bad file with 2, not
    // reported like a failing step with 1.
    RunResult badScene = run(R"({"scene": "Atlantis"})");
    EXPECT_EQ(badScene.code, 2);
    EXPECT_NE(badScene.err.find("Atlantis"), std::string::npos);

    RunResult badSeed = run("{}", "--seed banana");
    EXPECT_EQ(badSeed.code, 2);
    EXPECT_NE(badSeed.err.find("--seed"), std::string::npos);
}

TEST_F(HeadlessRun, WindowArgumentsAreCheckedBeforeAnyWindowOrSoundOpens) {
    // Without a display a window could never open: a refusal naming the argument shows it was
    // checked first.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy";
    struct Case {
        const char* name;
        std::string arguments;
        const char* mentions;
    };
    // Both scenario files are written while this table is built, before the first run, so they
    // need different names.
    const Case cases[] = {
        {"unknown scene", "--scene Nope", "Nope"},
        {"scenario with an unknown scene",
         "--scenario " + writeScenario(R"({"scene": "Atlantis"})", "a.json"), "Atlantis"},
        {"scenario that is no JSON", "--scenario " + writeScenario("{ not json", "b.json"), "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = runBinary(c.arguments + " --data-dir " + (dir_ / "data").string(), noDisplay);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("display"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(HeadlessRun, ProgressCarriesOverWithADataDirAndNotWithout) {
    const fs::path data = dir_ / "data";
    const std::string write =
        R"({"steps": [{"set": {"component": "Canvas", "field": "sortOrder", "value": 9}}],
                                  "prefs": {"TotalScore": 500}})";
    ASSERT_EQ(run(write, "--data-dir " + data.string()).code, 0);
    // The second run sets only Controls, so a TotalScore of 500 can come only from the store the
    // first run left in the data folder.
    RunResult again = run(R"({"prefs": {"Controls": 2}})", "--data-dir " + data.string());
    ASSERT_EQ(again.code, 0) << again.err;
    const json report = json::parse(again.out);
    EXPECT_EQ(report["prefs"]["TotalScore"], 500);
    EXPECT_EQ(report["prefs"]["Controls"], 2);
    RunResult fresh = run(R"({})");
    ASSERT_EQ(fresh.code, 0);
    EXPECT_FALSE(json::parse(fresh.out)["prefs"].contains("TotalScore"));
}

TEST_F(HeadlessRun, ADamagedStoreIsMovedAsideReportedAndReplacedByAFreshOne) {
    const fs::path data = dir_ / "data";
    fs::create_directories(data);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // run opens the folder.
    std::ofstream(data / "prefs.sqlite") << "this is not a database, but it was the player's progress";
    RunResult r = run(R"({"prefs": {"TotalScore": 7}})", "--data-dir " + data.string());
    ASSERT_EQ(r.code, 0) << r.err;
    const json report = json::parse(r.out);
    // On a const json, operator[] with a missing key is undefined, so the key is checked first.
    ASSERT_TRUE(report.contains("notices"));
    EXPECT_NE(report["notices"][0].get<std::string>().find("damaged"), std::string::npos)
        << report["notices"];
    EXPECT_EQ(report["prefs"]["TotalScore"], 7);
    int movedAside = 0;
    // rfind with position 0 matches only at the start of the name, which makes it a prefix test;
    // whatever follows the dash is left open.
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0) {
            ++movedAside;
            std::ifstream in(entry.path());
            std::string kept((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(kept, "this is not a database, but it was the player's progress");
        }
    // Exactly one file must carry the old bytes unchanged: the damaged store is kept for the
    // player, not deleted or repaired in place.
    EXPECT_EQ(movedAside, 1);
}

TEST_F(HeadlessRun, AReportThatCannotBeWrittenExitsTwo) {
    const fs::path file = dir_ / "scenario.json";
    std::ofstream(file) << R"({"steps": [{"frames": 1}]})";
    // /dev/full can be opened but every write to it fails for lack of space, so the error appears
    // only when the report is written. The two cases cover a file named by --report and a
    // redirected standard output.
    for (const char* out : {"--report /dev/full", "> /dev/full"}) {
        SCOPED_TRACE(out);
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string command = std::string(TV_TORVANTA_BIN) + " --headless --scenario " + file.string() +
                                    " " + out + " 2>" + errFile.string();
        // std::system returns a wait status, not the exit code, hence WIFEXITED before
        // WEXITSTATUS.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream errIn(errFile);
        const std::string err((std::istreambuf_iterator<char>(errIn)), {});
        EXPECT_NE(err.find("cannot write the report"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(HeadlessRun, AScenarioPathThatIsNotAFileIsRefusedInOneLine) {
    const fs::path folder = dir_ / "folder.json";
    fs::create_directory(folder);
    // The first element spells out the pair type, from which the list takes its own; the second
    // can then be plain braces. Reading /dev/zero to its end would never finish, so it has to be
    // refused by its kind, before it is read.
    for (const auto& [path, mentions] :
         {std::pair<std::string, const char*>{folder.string(), "is a directory"},
          {"/dev/zero", "not a regular file"}}) {
        SCOPED_TRACE(path);
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string command = std::string(TV_TORVANTA_BIN) + " --headless --scenario " + path + " 2>" +
                                    errFile.string() + " >/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream errIn(errFile);
        const std::string err((std::istreambuf_iterator<char>(errIn)), {});
        EXPECT_NE(err.find(mentions), std::string::npos) << err;
        // The path must be turned down before parsing. The search is case-sensitive, so the name
        // folder.json in the message does not trip it.
        EXPECT_EQ(err.find("JSON"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// The run's private data folder lives under TMPDIR; a stop from outside must not leave it there.
TEST_F(HeadlessRun, AStopSignalRemovesTheTemporaryDataFolder) {
    const fs::path file = dir_ / "long.json";
    // The wait is long so that the run is still going when the signal arrives; one that ended by
    // itself would fail the WTERMSIG check.
    std::ofstream(file) << R"({"frame_dt": 1, "steps": [{"wait": 86400}]})";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Each signal gets its own folder, so nothing left by the first run can count against the
        // second.
        const fs::path temp = dir_ / ("tmp-" + std::to_string(signal));
        fs::create_directories(temp);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set after the fork, TMPDIR changes for the child alone.
            setenv("TMPDIR", temp.c_str(), 1);
            if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr)
                _exit(120);
            execl(TV_TORVANTA_BIN, TV_TORVANTA_BIN, "--headless", "--scenario", file.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, and 120 and 121 tell the two failures apart.
            _exit(121);
        }
        // Wait until the run has made its store, then ask it to stop.
        auto storeMade = [&] {
            for (const auto& entry : fs::directory_iterator(temp))
                if (fs::exists(entry.path() / "prefs.sqlite"))
                    return true;
            return false;
        };
        bool started = false;
        // At most 2000 tries of 10 ms, about 20 seconds; the assignment in the condition ends the
        // loop as soon as the store is seen.
        for (int tries = 0; tries < 2000 && !(started = storeMade()); ++tries)
            usleep(10'000);
        // An ASSERT would return here and leave the child running, so the failure is only noted
        // and the child is still stopped and reaped.
        EXPECT_TRUE(started) << "the run never made its data folder";
        kill(child, signal);
        int status = 0;
        for (int tries = 0; tries < 3000 && waitpid(child, &status, WNOHANG) == 0; ++tries)
            usleep(10'000);
        // If the loop already reaped the child, this call returns -1, not 0, and the branch is
        // skipped. A 0 means it is still running after about 30 seconds.
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);  // it ignored the request: the test fails below either way
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the run did not stop";
        }
        // The run must die of the signal itself, not exit with a code, and yet have cleaned up
        // first, which the signal's default action would not do.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        // The message is evaluated only on failure, when the folder has an entry; on an empty one
        // the iterator could not be dereferenced.
        EXPECT_TRUE(fs::is_empty(temp)) << "left behind: " << fs::directory_iterator(temp)->path();
    }
}

// What a player (or a stray program) can leave in the data folder: none of it stops a run, and
// every text the run writes stays valid UTF-8.
TEST_F(HeadlessRun, WhateverTheDataFolderHoldsTheRunGoesOnAndItsReportIsValid) {
    struct Case {
        std::string name;
        std::string folder;  // the data folder's name under the test folder
        std::function<void(const fs::path& data)> make;
        const char* mentions;  // in the report's log or notices
    };
    // Puts a good TotalScore row beside the odd one, so the store itself opens and only a single
    // row is at fault.
    auto withStore = [](const fs::path& data, const std::string& insert) {
        tv::test::makeDatabase(data / "prefs.sqlite",
                               {tv::test::kPrefsTable, "INSERT INTO prefs VALUES ('TotalScore', 5)", insert});
    };
    // 1e400 is past the largest double, about 1.8e308. The byte ff never occurs in UTF-8, so a
    // report that copied it unchanged would not parse; in the last case the replacement character,
    // bytes EF BF BD, is expected in its place.
    const std::vector<Case> cases = {
        {"a number beyond double range in settings.json", "data",
         [](const fs::path& d) { std::ofstream(d / "settings.json") << R"({"x": 1e400})"; }, "settings:"},
        {"a folder called settings.json", "data",
         [](const fs::path& d) { fs::create_directory(d / "settings.json"); }, "is a directory"},
        {"a stored key that is not UTF-8", "data",
         [&](const fs::path& d) { withStore(d, "INSERT INTO prefs VALUES (CAST(x'4bff' AS TEXT), 7)"); },
         "could not be read"},
        {"a long key with a 64-bit value", "data",
         [&](const fs::path& d) {
             // 39 letters and a two-byte character make 41 bytes, so a cut after 40 would split
             // the character. The value is 2 to the power 40, too large for 32 bits.
             withStore(d, "INSERT INTO prefs VALUES ('" + std::string(39, 'k') + "\xC3\xBC', 1099511627776)");
         },
         "could not be read"},
        {"a folder name that is not UTF-8", "data\xff",
         [](const fs::path& d) { std::ofstream(d / "prefs.sqlite") << "not a database"; },
         "data\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_ / c.folder;
        // Several cases share the folder name "data", so each starts from an empty one.
        fs::remove_all(data);
        fs::create_directories(data);
        c.make(data);
        RunResult r = run(R"({"steps": [{"frames": 2}]})", "--data-dir '" + data.string() + "'");
        ASSERT_EQ(r.code, 0) << r.err;
        json report;
        // The parser throws on invalid UTF-8 as well as on bad syntax, so this one call checks
        // both.
        ASSERT_NO_THROW(report = json::parse(r.out)) << "the report is not valid JSON (or not UTF-8)";
        EXPECT_TRUE(report["ok"].get<bool>());
        // dump leaves non-ASCII text as it is, so the replacement character can be searched by its
        // bytes. The report is not const here: a missing list becomes null and prints as "null".
        const std::string said = report["log"].dump() + report["notices"].dump();
        EXPECT_NE(said.find(c.mentions), std::string::npos) << said;
    }
}

TEST_F(HeadlessRun, TheReportGoesToAFileWhenAsked) {
    const fs::path out = dir_ / "report.json";
    RunResult r = run(R"({"steps": [{"frames": 1}]})", "--report " + out.string());
    ASSERT_EQ(r.code, 0) << r.err;
    // With --report the file takes the place of standard output; the report is not written to
    // both.
    EXPECT_TRUE(r.out.empty());
    std::ifstream in(out);
    const json report = json::parse(in);
    EXPECT_TRUE(report["ok"].get<bool>());
    RunResult unwritable = run(R"({})", "--report /nonexistent/dir/report.json");
    EXPECT_EQ(unwritable.code, 2);
}

}  // namespace

}  // namespace tv::testing
