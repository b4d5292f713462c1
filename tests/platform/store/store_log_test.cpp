// Logs beside a store: the store's own is replayed, anyone else's is set aside unread; and a look
// at a store leaves no log behind that the player did not have.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/pref_store.hpp"
#include "platform/store/store_recovery.hpp"
#include "platform/store/store_test_support.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::LogLines;
using test::makeDatabase;
using test::readBytes;
using test::ScratchDir;
using test::writeBytes;

// Appends to the whole file name, as SQLite does: prefs.sqlite becomes prefs.sqlite-wal. The /
// operator would make a folder level of it instead.
fs::path withSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The log and index of a store that is still open, as a crash would leave them.
struct LiveLog {
    // Raw bytes of the -wal file; index holds those of the -shm file.
    std::string log;
    std::string index;
};

// Needs a connection that is still open: when the last one closes, SQLite normally moves the log
// into the store file and deletes both files.
LiveLog copyLiveLog(const fs::path& file) {
    return LiveLog{readBytes(withSuffix(file, "-wal")), readBytes(withSuffix(file, "-shm"))};
}

void putLog(const fs::path& file, const LiveLog& live) {
    writeBytes(withSuffix(file, "-wal"), live.log);
    writeBytes(withSuffix(file, "-shm"), live.index);
}

// Writes prefix0 to prefix(count - 1) with the values base + i, so "After", 30, 100 ends with
// After29 = 129.
void writeKeys(PrefStore& store, const std::string& prefix, int count, int base = 0) {
    for (int i = 0; i < count; ++i)
        store.setInt(PrefStore::keyWithNumber(prefix, i), base + i);
}

// A checkpoint by another connection, as a second copy of the game would run it.
void checkpoint(const fs::path& file, const char* mode) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // PASSIVE moves what it can into the store file without waiting for others; TRUNCATE moves
    // everything and cuts the log to zero length.
    const std::string sql = std::string("PRAGMA wal_checkpoint(") + mode + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A way to set up a store with a wrong log beside it. The name also becomes part of the test's
// name, so it may hold just letters, digits and underscores.
struct ForeignLogCase {
    std::string name;
    // Leaves a store at `file` with a log beside it that is not its own; returns the store's
    // number of keys as the player last saved them.
    std::function<std::size_t(const ScratchDir&, const fs::path& file)> make;
};

const std::vector<ForeignLogCase>& foreignLogCases() {
    static const std::vector<ForeignLogCase> cases = {
        {"AnotherStoresLog",
         [](const ScratchDir& dir, const fs::path& file) {
             // The temporary store closes at the end of this statement, which leaves all 300 keys
             // in the file itself before the foreign log arrives.
             writeKeys(*PrefStore::open(file), "Mine", 300);
             const fs::path other = dir / "other.sqlite";
             // Stays open until the copy is taken, since its log would be gone after closing.
             auto stranger = PrefStore::open(other);
             writeKeys(*stranger, "Theirs", 50);
             putLog(file, copyLiveLog(other));
             return std::size_t{300};
         }},
        {"ALaterRunsLogBesideARestoredBackup",
         [](const ScratchDir& dir, const fs::path& file) {
             writeKeys(*PrefStore::open(file), "Early", 20);
             const std::string backup = readBytes(file);
             LiveLog later;
             {
                 auto store = PrefStore::open(file);
                 writeKeys(*store, "Middle", 20);
                 checkpoint(file, "TRUNCATE");  // the file moves on past the backup
                 // These keys go into the new log, while Middle went into the file that the backup
                 // is about to replace. Replaying this log on the backup would mix pages of two
                 // different states.
                 writeKeys(*store, "Late", 20);
                 later = copyLiveLog(file);
             }
             writeBytes(file, backup);
             putLog(file, later);
             (void)dir;
             // The backup knows the 20 Early keys; Middle and Late came after it.
             return std::size_t{20};
         }},
        {"ALogWithoutMarks",
         [](const ScratchDir&, const fs::path& file) {
             writeKeys(*PrefStore::open(file), "Mine", 10);
             const std::string mine = readBytes(file);
             // Another program writing the same layout, killed before it could clean up: its
             // log carries none of the marks, so nothing shows it was written on this file.
             sqlite3* db = nullptr;
             EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Stray', 1)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             // Order matters: the copy must come before sqlite3_close(), which folds Stray into
             // the store and removes the log. The saved bytes then put the store back to its ten
             // keys.
             const LiveLog stray = copyLiveLog(file);
             sqlite3_close(db);
             writeBytes(file, mine);
             putLog(file, stray);
             return std::size_t{10};
         }},
    };
    return cases;
}

// GoogleTest finds this by name to print a parameter; without it a failure would show the case as
// raw bytes.
void PrintTo(const ForeignLogCase& c, std::ostream* out) {
    *out << c.name;
}

class ForeignLog : public testing::TestWithParam<ForeignLogCase> {};

TEST_P(ForeignLog, IsMovedAsideUnreadWithANoticeAndTheStoreKeepsWhatItHad) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    const std::size_t keys = GetParam().make(dir, file);
    // Taken before the store opens, as opening moves the log away.
    const std::string foreignBytes = readBytes(withSuffix(file, "-wal"));
    ASSERT_FALSE(foreignBytes.empty());

    LogLines log;
    auto store = PrefStore::open(file, log.sink());
    EXPECT_EQ(store->all().size(), keys) << "the foreign log was replayed into the store";
    EXPECT_FALSE(store->movedAsidePath()) << "the store itself was sound";
    ASSERT_TRUE(store->recoveryNotice());
    EXPECT_NE(store->recoveryNotice()->find("did not belong"), std::string::npos) << *store->recoveryNotice();
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_NE(log.lines[0].find("not its own"), std::string::npos) << log.lines[0];

    // Kept byte for byte where the notice says.
    std::vector<fs::path> kept;
    // What is set aside gets the store's name plus .damaged- and a further ending, and there may
    // be several such files; the log among them is known by its -wal ending.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
            kept.push_back(entry.path());
    ASSERT_FALSE(kept.empty());
    bool found = false;
    for (const fs::path& path : kept)
        if (path.string().size() > 4 && path.string().substr(path.string().size() - 4) == "-wal") {
            found = true;
            EXPECT_EQ(readBytes(path), foreignBytes);
            EXPECT_NE(store->recoveryNotice()->find(path.string()), std::string::npos);
        }
    EXPECT_TRUE(found);

    store->setInt("AfterwardsToo", 1);
    store.reset();
    // A second opening shows that the repair lasts: no new notice, and the old keys plus the one
    // just written.
    auto reopened = PrefStore::open(file, log.sink());
    EXPECT_FALSE(reopened->recoveryNotice());
    EXPECT_EQ(reopened->all().size(), keys + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignLog, testing::ValuesIn(foreignLogCases()),
                         [](const testing::TestParamInfo<ForeignLogCase>& info) { return info.param.name; });

// What a crash leaves (the store and its own log, never cleaned up) is replayed in full.
TEST(StoreLog, TheStoresOwnLogLeftByACrashIsReplayed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file, PrefStore& store)> between;  // before the last writes
    };
    // The checkpoints decide how many of the Before keys already sit in the store file when the
    // copy is made; the result must be the same 60 keys.
    const Case cases[] = {
        {"a plain log", [](const fs::path&, PrefStore&) {}},
        {"after a partial checkpoint", [](const fs::path& f, PrefStore&) { checkpoint(f, "PASSIVE"); }},
        {"after the log restarted", [](const fs::path& f, PrefStore&) { checkpoint(f, "TRUNCATE"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path file = dir / "prefs.sqlite";
        const fs::path crashed = dir / "crashed" / "prefs.sqlite";
        fs::create_directories(crashed.parent_path());
        {
            auto store = PrefStore::open(file);
            writeKeys(*store, "Before", 30);
            c.between(file, *store);
            writeKeys(*store, "After", 30, 100);
            // The store is still open, so copying now catches both files as a crash would. The
            // copy goes to another folder because closing the original cleans up its own log. No
            // write may fall between the two copies, or file and log might not match.
            fs::copy_file(file, crashed);
            putLog(crashed, copyLiveLog(file));
        }
        LogLines log;
        auto store = PrefStore::open(crashed, log.sink());
        EXPECT_FALSE(store->recoveryNotice()) << *store->recoveryNotice();
        EXPECT_TRUE(log.lines.empty()) << log.joined();
        EXPECT_EQ(store->all().size(), 60u);
        EXPECT_EQ(store->getInt("After29"), 129);
    }
}

TEST(StoreLog, AStoreFromBeforeMarksTakesItsFirstMarkAndItsLogIsItsOwn) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    // Built with plain SQL and not through PrefStore, so it carries no mark yet; the store opened
    // below must not take its own log for a stranger's afterwards.
    makeDatabase(file, {"PRAGMA journal_mode=WAL", test::kPrefsTable, "INSERT INTO prefs VALUES ('Old', 3)"});
    const fs::path crashed = dir / "crashed" / "prefs.sqlite";
    fs::create_directories(crashed.parent_path());
    {
        auto store = PrefStore::open(file);
        store->setInt("New", 4);
        fs::copy_file(file, crashed);
        putLog(crashed, copyLiveLog(file));
    }
    auto store = PrefStore::open(crashed, LogLines().sink());
    EXPECT_FALSE(store->recoveryNotice());
    EXPECT_EQ(store->getInt("Old"), 3);
    EXPECT_EQ(store->getInt("New"), 4);
}

TEST(StoreLog, ALogInUseByAnotherStoreIsLeftAlone) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    auto first = PrefStore::open(file);
    writeKeys(*first, "First", 10);
    auto second = PrefStore::open(file, LogLines().sink());
    // The first store's log is live here; moving it aside would take it from under an open
    // connection.
    EXPECT_FALSE(second->recoveryNotice());
    EXPECT_EQ(second->all().size(), 10u);
    second->setInt("Second", 1);
    first->setInt("First10", 10);
    EXPECT_EQ(first->unsavedCount() + second->unsavedCount(), 0u);
}

// SQLite makes a log and an index for a read-only look at a store in log mode.
TEST(StoreLog, LookingAtAStoreLeavesNoFileThePlayerDidNotHave) {
    ScratchDir dir;
    const fs::path sound = dir / "sound.sqlite";
    makeDatabase(sound, {"PRAGMA journal_mode=WAL", test::kPrefsTable, "INSERT INTO prefs VALUES ('A', 1)"});
    const StoreFileCheck check = checkStoreFile(sound);
    EXPECT_EQ(check.verdict, StoreFileCheck::Verdict::Usable);
    EXPECT_FALSE(fs::exists(withSuffix(sound, "-wal")));
    EXPECT_FALSE(fs::exists(withSuffix(sound, "-shm")));

    const fs::path damaged = dir / "prefs.sqlite";
    // 1099511627776 is 2 to the power of 40, far beyond the largest int, 2147483647. A value the
    // store cannot hold makes the whole file count as damaged and sends it aside.
    makeDatabase(damaged, {"PRAGMA journal_mode=WAL", test::kPrefsTable,
                           "INSERT INTO prefs VALUES ('TotalScore', 1099511627776)"});
    auto store = PrefStore::open(damaged, LogLines().sink());
    ASSERT_TRUE(store->movedAsidePath());
    EXPECT_FALSE(fs::exists(withSuffix(*store->movedAsidePath(), "-wal")));
    EXPECT_FALSE(fs::exists(withSuffix(*store->movedAsidePath(), "-shm")));
}

}  // namespace
}  // namespace tv
