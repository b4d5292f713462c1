/*
 * Pins down the behaviour of PrefStore, a store of whole numbers under text keys kept in an SQLite
 * file. A write shows up at once in getInt() on that store; if the file cannot take it for now,
 * the change waits, counted by unsavedCount(), until retryUnsaved(), an engine frame or the
 * closing of the store saves it. The tests cause such delays with a second connection that holds
 * the write lock or with a test disk that reports itself full, and then reopen the file to see
 * what really arrived.
 */
#include "platform/store/pref_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/utf8.hpp"
#include "platform/store/store_subsystem.hpp"
#include "platform/store/store_test_support.hpp"
#include "support/test_vfs.hpp"

namespace tv {
namespace {

using test::LogLines;
using test::ScratchDir;

TEST(PrefStore, FreshStoreInANewFolderReadsZeroOrTheDefault) {
    ScratchDir dir;
    LogLines log;
    // Neither folder exists yet, so opening has to create them along with the file.
    auto store = PrefStore::open(dir / "not" / "yet" / "prefs.sqlite", log.sink());

    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "not" / "yet" / "prefs.sqlite"));
    EXPECT_EQ(store->getInt("TotalScore"), 0);
    // Asking with a default must not store it: hasKey() and all() below still find nothing.
    EXPECT_EQ(store->getInt("TotalScore", 42), 42);
    EXPECT_FALSE(store->hasKey("TotalScore"));
    EXPECT_TRUE(store->all().empty());
    EXPECT_FALSE(store->recoveryNotice());
    EXPECT_FALSE(store->movedAsidePath());
    EXPECT_TRUE(log.lines.empty()) << log.joined();
}

TEST(PrefStore, WriteIsReadBackAndKeysAreCaseSensitive) {
    ScratchDir dir;
    auto store = PrefStore::open(dir / "prefs.sqlite");
    store->setInt("Controls", 2);
    store->setInt("Controls", 1);

    EXPECT_EQ(store->getInt("Controls"), 1);
    EXPECT_EQ(store->getInt("Controls", 7), 1);  // a stored value wins over the default
    EXPECT_TRUE(store->hasKey("Controls"));
    EXPECT_FALSE(store->hasKey("controls"));
    EXPECT_EQ(store->getInt("controls", -3), -3);
    EXPECT_EQ(store->getInt("CONTROLS"), 0);
    EXPECT_EQ(store->unsavedCount(), 0u);
}

TEST(PrefStore, KeyWithNumberAppendsPlainDecimal) {
    // No separator or padding goes between key and number, so different pairs can meet: "K" with
    // 12 and "K1" with 2 both give K12. INT_MIN is listed because its positive counterpart does
    // not fit in an int, which trips conversions that negate first.
    const std::vector<std::pair<std::pair<std::string, int>, std::string>> cases = {
        {{"SelectedVehicle", 3}, "SelectedVehicle3"},
        {{"FirstAttempt", 12}, "FirstAttempt12"},
        {{"FirstAttempt", 0}, "FirstAttempt0"},
        {{"L", -7}, "L-7"},
        {{"", 1000000}, "1000000"},
        {{"K", INT_MAX}, "K2147483647"},
        {{"K", INT_MIN}, "K-2147483648"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input.first + " + " + std::to_string(input.second));
        EXPECT_EQ(PrefStore::keyWithNumber(input.first, input.second), expected);
    }
}

TEST(PrefStore, EveryValueAndAwkwardKeySurvivesAReopen) {
    ScratchDir dir;
    // The length 10 makes the string keep the zero byte: 3 characters, the zero, then 6 more.
    // Built from the bare literal it would end at "nul".
    const std::vector<std::pair<std::string, int>> written = {
        {"Min", INT_MIN},
        {"Max", INT_MAX},
        {"Zero", 0},
        {"MinusOne", -1},
        {"", 5},                                       // the empty key is a key like any other
        {"it's \"quoted\"; DROP TABLE prefs; --", 9},  // keys travel as bound text, never as SQL
        {"Fahrzeug \xC3\xBC", 11},
        {std::string("nul\0inside", 10), 13},
        {std::string(300, 'k'), 17},
    };
    {
        auto store = PrefStore::open(dir / "prefs.sqlite");
        store->setInt("Max", 1);  // overwritten below: the last write counts
        for (const auto& [key, value] : written) {
            store->setInt(key, value);
        }
    }
    // The first store was closed by the end of its block, so these values can come from nowhere
    // but the file.
    auto reopened = PrefStore::open(dir / "prefs.sqlite");
    EXPECT_FALSE(reopened->recoveryNotice());
    for (const auto& [key, value] : written) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened->hasKey(key));
        EXPECT_EQ(reopened->getInt(key, 123), value);
    }
    std::vector<std::pair<std::string, int>> expected = written;
    // std::string orders by unsigned byte, the same order all() gives; comparing whole lists also
    // catches keys that were not written here.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reopened->all(), expected);
}

TEST(PrefStore, AllIsSortedByKeyBytes) {
    ScratchDir dir;
    auto store = PrefStore::open(dir / "prefs.sqlite");
    store->setInt("b", 2);
    store->setInt("a", 1);
    store->setInt("B", 3);
    store->setInt("a10", 4);
    store->setInt("a2", 5);
    // Byte order, not alphabetical or numeric: B (0x42) comes before a (0x61), and a10 before a2
    // because 1 sorts before 2.
    const std::vector<std::pair<std::string, int>> expected = {
        {"B", 3}, {"a", 1}, {"a10", 4}, {"a2", 5}, {"b", 2}};
    EXPECT_EQ(store->all(), expected);
}

TEST(PrefStore, InMemoryStoreWorksButKeepsNothing) {
    auto store = PrefStore::inMemory();
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(store->recoveryNotice());
    store->setInt("Nextbtn", 1);
    EXPECT_EQ(store->getInt("Nextbtn"), 1);
    // The first store is still open with Nextbtn in it, so in-memory stores share nothing with
    // each other.
    EXPECT_TRUE(PrefStore::inMemory()->all().empty());
}

TEST(PrefStore, TwoStoresOnOneFileLoseNoWrite) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        auto first = PrefStore::open(file);
        auto second = PrefStore::open(file);
        for (int i = 0; i < 200; ++i) {
            first->setInt(PrefStore::keyWithNumber("First", i), i);
            second->setInt(PrefStore::keyWithNumber("Second", i), -i);
            first->setInt("Shared", i);
            second->setInt("Shared", 1000 + i);
        }
        EXPECT_EQ(first->unsavedCount(), 0u);
        EXPECT_EQ(second->unsavedCount(), 0u);
    }
    auto reopened = PrefStore::open(file);
    EXPECT_FALSE(reopened->recoveryNotice());
    // 200 First keys, 200 Second keys and the one Shared key both stores wrote.
    EXPECT_EQ(reopened->all().size(), 401u);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(reopened->getInt(PrefStore::keyWithNumber("First", i), -1), i);
        // The default 1 lies outside the written range of 0 to -199, as -1 does for the First
        // keys, so a missing key fails here.
        ASSERT_EQ(reopened->getInt(PrefStore::keyWithNumber("Second", i), 1), -i);
    }
    // The second store writes last in the final round, where i is 199: 1000 + 199.
    EXPECT_EQ(reopened->getInt("Shared"), 1199);
}

// Another program holding the store's write lock, as a long transaction would.
class LockedFile {
  public:
    explicit LockedFile(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // IMMEDIATE takes the write lock right away; a plain BEGIN would take it at the first
        // write, and there is none here.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockedFile() { release(); }
    // May be called twice: the tests free the lock early and the destructor calls it again, so db_
    // is cleared to make the second call do nothing.
    void release() {
        if (db_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

  private:
    sqlite3* db_ = nullptr;
};

// The lock holder runs on this very thread, so a write that waited for the lock could only end
// by giving up; SQLite's busy wait would show as sleeps on the test disk.
TEST(PrefStore, AWriteNeverWaitsForAnotherProgramsLockAndIsSavedOnceItIsFree) {
    test::TestVfs disk;
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    LogLines log;
    auto store = PrefStore::open(file, log.sink());
    LockedFile lock(file);
    // Sleeps during opening do not count; from here on none is allowed.
    disk.resetSleeps();

    store->setInt("TotalScore", 250);
    store->setInt("Nextbtn", 1);
    store->setInt("TotalScore", 300);
    store->retryUnsaved();
    EXPECT_EQ(disk.sleeps(), 0) << "a write waited for the lock";
    EXPECT_EQ(store->getInt("TotalScore"), 300);  // the game carries on with the new values
    // Counts keys, not writes: TotalScore was set twice and waits once, with its latest value.
    EXPECT_EQ(store->unsavedCount(), 2u);
    EXPECT_TRUE(log.lines.empty()) << log.joined();  // a lock held for a moment is no news
    EXPECT_TRUE(store->notices().empty());

    lock.release();
    store->retryUnsaved();  // what every frame does
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(disk.sleeps(), 0);
    auto reopened = PrefStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalScore"), 300);
    EXPECT_EQ(reopened->getInt("Nextbtn"), 1);
}

TEST(PrefStore, TheFrameAfterTheLockIsFreedSavesWhatWaited) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    Engine engine;
    PrefStore& store = engine.addSubsystem(std::make_unique<StoreSubsystem>(PrefStore::open(file))).store();
    LockedFile lock(file);
    store.setInt("Ftime", 1);
    // The frame itself retries the save through the StoreSubsystem; this test makes no call to
    // retryUnsaved().
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(store.unsavedCount(), 1u);
    lock.release();
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_EQ(PrefStore::open(file)->getInt("Ftime"), 1);
}

TEST(PrefStore, ClosingSavesWhatStillWaits) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        auto store = PrefStore::open(file);
        LockedFile lock(file);
        store->setInt("Ftime", 1);
        EXPECT_EQ(store->unsavedCount(), 1u);
        // Nothing retries after this, so the store's destructor at the end of the block has to do
        // the saving.
        lock.release();
    }
    EXPECT_EQ(PrefStore::open(file)->getInt("Ftime"), 1);
}

// A full disk: the player hears of it at once, the changes wait and keep being tried, and they
// reach the file once there is room again.
TEST(PrefStore, AFullDiskIsToldAtOnceAndTheChangesAreSavedWhenThereIsRoom) {
    test::TestVfs disk;
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    LogLines log;
    auto store = PrefStore::open(file, log.sink());
    store->setInt("Controls", 2);
    ASSERT_EQ(store->unsavedCount(), 0u);

    disk.setDiskFull(true);
    store->setInt("TotalScore", 250);
    ASSERT_EQ(store->notices().size(), 1u);
    EXPECT_NE(store->notices()[0].find("disk is full"), std::string::npos) << store->notices()[0];
    EXPECT_EQ(store->saveProblem(), "the disk is full");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"TotalScore\""), std::string::npos) << log.lines[0];
    for (int i = 0; i < 50; ++i) {  // play goes on: no more lines, no more notices
        store->setInt("Nextbtn", i);
        store->retryUnsaved();
    }
    // Still two keys, TotalScore and Nextbtn, after 50 more writes, because a newer value replaces
    // the waiting one.
    EXPECT_EQ(store->unsavedCount(), 2u);
    EXPECT_EQ(store->notices().size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u) << log.joined();
    // With changes still unsaved when its 50 ms are up, flush() says false.
    EXPECT_FALSE(store->flush(std::chrono::milliseconds(50)));

    disk.setDiskFull(false);
    // Saving need not succeed on the first retry after space returns, so the loop allows up to 200
    // rounds of at least 10 ms, about 2 s, and ends as soon as nothing waits.
    for (int frame = 0; frame < 200 && store->unsavedCount() > 0; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        store->retryUnsaved();
    }
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_TRUE(store->saveProblem().empty());
    ASSERT_EQ(store->notices().size(), 2u);
    EXPECT_NE(store->notices()[1].find("saved again"), std::string::npos) << store->notices()[1];
    store.reset();
    auto reopened = PrefStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalScore"), 250);
    EXPECT_EQ(reopened->getInt("Nextbtn"), 49);
    EXPECT_EQ(reopened->getInt("Controls"), 2);
}

TEST(PrefStore, ChangesStillUnsavedAtCloseAreLoggedNotLostSilently) {
    test::TestVfs disk;
    ScratchDir dir;
    LogLines log;
    {
        auto store = PrefStore::open(dir / "prefs.sqlite", log.sink());
        disk.setDiskFull(true);
        store->setInt("TotalScore", 250);
    }
    // One line comes from the failed setInt(), the second from the store's destructor, which is
    // why log is declared outside the block and outlives the store.
    ASSERT_EQ(log.lines.size(), 2u) << log.joined();
    EXPECT_NE(log.lines[1].find("could not be saved"), std::string::npos) << log.lines[1];
    EXPECT_NE(log.lines[1].find("disk is full"), std::string::npos) << log.lines[1];
}

TEST(PrefStore, AKeyThatIsNotUtf8IsKeptForTheRunButNeverWritten) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    LogLines log;
    {
        auto store = PrefStore::open(file, log.sink());
        store->setInt("K\xff", 7);
        store->setInt("K\xff", 8);
        store->setInt("Good", 1);
        EXPECT_EQ(store->getInt("K\xff"), 8);
        // Not counted as waiting, since no retry could save this key; the single log line tells of
        // it, even after two writes.
        EXPECT_EQ(store->unsavedCount(), 0u);
    }
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    // The message has to describe the key without copying its raw byte, as 0xFF occurs in no UTF-8
    // text.
    EXPECT_TRUE(isValidUtf8(log.lines[0]));
    auto reopened = PrefStore::open(file);
    EXPECT_FALSE(reopened->recoveryNotice());  // the file stays readable
    EXPECT_FALSE(reopened->hasKey("K\xff"));
    EXPECT_EQ(reopened->getInt("Good"), 1);
}

}  // namespace
}  // namespace tv
