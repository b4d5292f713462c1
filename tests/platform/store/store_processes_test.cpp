// Several programs on one store file, and programs killed in the middle of writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/store/pref_store.hpp"
#include "platform/store/store_test_support.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Each index gets its own value, so a row saved under the wrong key shows up: 0 gives -1000, 1
// gives -993 and 143 gives 1, which covers both signs.
int valueFor(int i) {
    return i * 7 - 1000;
}

// Reads one whole int, or returns false at end of file or on an error. After false, value may be
// partly overwritten, so callers copy it only after true.
bool readInt(int fd, int& value) {
    char* into = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        // A read may deliver fewer bytes than asked for, so each pass continues behind the bytes
        // already stored.
        ssize_t n = ::read(fd, into + got, sizeof value - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Child side: writes Burst0, Burst1, ... and reports each index once setInt has returned.
[[noreturn]] void writeBurst(const fs::path& file, int reportFd) {
    auto store = PrefStore::open(file, [](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        ::_exit(3);
    });
    // The loop has no end of its own: the writer runs until it is killed, or leaves with code 3
    // after a log line or 4 after a failed report.
    for (int i = 0;; ++i) {
        store->setInt(PrefStore::keyWithNumber("Burst", i), valueFor(i));
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            ::_exit(4);
        }
    }
}

TEST(StoreProcesses, AWriteThatReturnedSurvivesAKillMidBurst) {
    for (int killAfter : {1, 150, 1500}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " reported writes");
        ScratchDir dir;
        const fs::path file = dir / "prefs.sqlite";
        // The pipe must exist before the fork so that both processes share it. The parent then
        // closes its write end; if that stayed open, the draining loop after the kill would never
        // reach end of file.
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            writeBurst(file, report[1]);
        }
        ::close(report[1]);
        // last is the highest index reported, -1 for none, so last + 1 counts the reports: with
        // killAfter 150 the loop stops at last == 149.
        int last = -1;
        int index = 0;
        while (last + 1 < killAfter && readInt(report[0], index)) {
            last = index;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped its write end is closed too, so the pipe ends after the reports
        // still in it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        while (readInt(report[0], index)) {  // reports already in the pipe when it died
            last = index;
        }
        ::close(report[0]);
        ASSERT_GE(last + 1, killAfter);

        auto store = PrefStore::open(file, [](const std::string& line) { ADD_FAILURE() << line; });
        EXPECT_FALSE(store->recoveryNotice());
        for (int i = 0; i <= last; ++i) {
            // valueFor never gives INT_MIN here, so a lost key cannot pass for a stored one.
            ASSERT_EQ(store->getInt(PrefStore::keyWithNumber("Burst", i), INT_MIN), valueFor(i))
                << "key " << i;
        }
        // At most the one write in flight at the kill got in beyond the last report.
        EXPECT_LE(store->all().size(), static_cast<std::size_t>(last) + 2);
        store->setInt("AfterTheKill", 1);
        EXPECT_EQ(PrefStore::open(file)->getInt("AfterTheKill"), 1);
    }
}

TEST(StoreProcesses, TwoProgramsStartingTogetherOnOneFileLoseNothing) {
    ScratchDir dir;
    const fs::path file = dir / "data" / "prefs.sqlite";  // neither folder nor file exists yet
    constexpr int kWrites = 1500;
    // The pipe is a starting gate and carries no data. Both children block in read until every
    // write end is closed, their own copies included, and then get 0 for end of file.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(go[1]);
            char ignored;
            while (::read(go[0], &ignored, 1) < 0 && errno == EINTR) {
            }
            // Any log line means a write failed or the store had to be recovered.
            auto store = PrefStore::open(file, [](const std::string& line) {
                std::fprintf(stderr, "%s\n", line.c_str());
                ::_exit(3);
            });
            if (store->recoveryNotice() || !store->persistent()) {
                ::_exit(5);
            }
            const char* prefix = writer == 0 ? "Left" : "Right";
            for (int i = 0; i < kWrites; ++i) {
                // The writers differ by 1 and neighbouring indexes by 7, so no Left value equals a
                // Right value: index 0 gives -1000 and -999.
                store->setInt(PrefStore::keyWithNumber(prefix, i), valueFor(i) + writer);
                store->setInt("Both", writer);
            }
            // A write the other held the lock for waits; the end of the run writes it.
            ::_exit(store->flush(std::chrono::seconds(5)) && store->unsavedCount() == 0 ? 0 : 6);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // both start at once
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }

    auto store = PrefStore::open(file, [](const std::string& line) { ADD_FAILURE() << line; });
    EXPECT_FALSE(store->recoveryNotice());
    // 1500 Left keys, 1500 Right keys and the shared Both make 3001.
    EXPECT_EQ(store->all().size(), 2u * kWrites + 1);
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(store->getInt(PrefStore::keyWithNumber("Left", i), INT_MIN), valueFor(i));
        ASSERT_EQ(store->getInt(PrefStore::keyWithNumber("Right", i), INT_MIN), valueFor(i) + 1);
    }
    // Whichever program wrote last wins, so either number is right; -1 would mean the key is
    // missing.
    EXPECT_TRUE(store->getInt("Both", -1) == 0 || store->getInt("Both", -1) == 1);
}

}  // namespace
}  // namespace tv
