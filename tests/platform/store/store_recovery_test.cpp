/*
 * Puts damaged, misplaced, unusual and sound files where a preference store is expected, opens a
 * PrefStore on them and checks what becomes of the old bytes and of the new store. damageCases
 * pairs recipes for broken files with the words the log must carry, and DamagedStore takes every
 * recipe through one sequence: make the file, remember its bytes, open, inspect the moved copy,
 * write, reopen. The bytes have to be read before the open, because opening moves the file. The
 * remaining tests cover companion files, name clashes, files that must stay in place, and the
 * fallback to memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/utf8.hpp"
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

// Returns one INSERT statement and no table, so kPrefsTable has to run before it. The 400 keys of
// more than 60 bytes each come to over 24000 bytes, which fills many pages of 1024 bytes; the
// cases that cut or overwrite a page depend on that.
std::string validStoreWithManyRows() {
    std::string sql = "INSERT INTO prefs VALUES ";
    for (int i = 0; i < 400; ++i) {
        sql += (i ? ",('" : "('") + std::string(60, 'k') + std::to_string(i) + "'," + std::to_string(i) + ")";
    }
    return sql;
}

// Asks SQLite where the first listed index starts. Pages count from 1, so 0 can stand for a failed
// open, a failed query or a file without an index.
int indexRootPage(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    int page = 0;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &query,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        page = sqlite3_column_int(query, 0);
    }
    // Both calls accept null, so they also serve the failed paths. The statement goes first,
    // because sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return page;
}

// prefs.sqlite.damaged-YYYYMMDD-HHMMSS, optionally followed by -N.
bool isDamagedName(const std::string& name) {
    const std::string prefix = "prefs.sqlite.damaged-";
    // Checks the length before it looks at any character, so the caller may pass positions beyond
    // the end. A count of 0 passes.
    auto digits = [&](std::size_t from, std::size_t count) {
        return name.size() >= from + count && std::all_of(name.begin() + from, name.begin() + from + count,
                                                          [](char c) { return c >= '0' && c <= '9'; });
    };
    // The stamp is 8 digits, a hyphen and 6 digits, 15 characters in all. The prefix has 21, so a
    // name without a counter is exactly 36 long.
    const std::size_t stampEnd = prefix.size() + 15;
    if (name.rfind(prefix, 0) != 0 || !digits(prefix.size(), 8) || name[prefix.size() + 8] != '-' ||
        !digits(prefix.size() + 9, 6)) {
        return false;
    }
    // The checks above guarantee at least 36 characters, so a name of another length has a
    // character at stampEnd. The last size test rejects a bare trailing hyphen, for which digits
    // would accept an empty counter.
    return name.size() == stampEnd ||
           (name[stampEnd] == '-' && digits(stampEnd + 1, name.size() - stampEnd - 1) &&
            name.size() > stampEnd + 1);
}

struct DamageCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string problem;  // a word the log line must carry
};

// Produces the same bytes on every run, so a failure can be repeated. The unsigned state wraps
// around by definition, and the shift skips the low bits, which repeat after short cycles.
std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

void truncateTo(const fs::path& file, std::uintmax_t size) {
    std::string bytes = readBytes(file);
    // Makes sure the cut really removes something; a file that was already short enough would stay
    // undamaged.
    ASSERT_GT(bytes.size(), size);
    writeBytes(file, bytes.substr(0, size));
}

const std::vector<DamageCase>& damageCases() {
    static const std::vector<DamageCase> cases = {
        {"GarbageBytes", [](const fs::path& f) { writeBytes(f, garbage(8192)); }, "not a database"},
        {"PlainText", [](const fs::path& f) { writeBytes(f, "Controls=2\n"); }, "not a database"},
        {"CutInsideHeader",
         [](const fs::path& f) {
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES ('TotalScore', 500)"});
             // An SQLite header takes 100 bytes. The first 60 still carry the signature at the
             // start, so the expected complaint is a malformed file and not one that is no
             // database.
             truncateTo(f, 60);
         },
         "malformed"},
        {"CutBetweenPages",
         [](const fs::path& f) {
             makeDatabase(f, {"PRAGMA page_size=1024", test::kPrefsTable, validStoreWithManyRows()});
             truncateTo(f, 3 * 1024);
         },
         "malformed"},
        {"OverwrittenPage",
         [](const fs::path& f) {
             makeDatabase(f, {"PRAGMA page_size=1024", test::kPrefsTable, validStoreWithManyRows()});
             std::string bytes = readBytes(f);
             // Replaces the third page, bytes 2048 to 3071. The header and the file length stay as
             // they were, so neither gives the damage away.
             bytes.replace(2 * 1024, 1024, garbage(1024));
             writeBytes(f, bytes);
         },
         "malformed"},
        {"IndexDisagreesWithTable",
         [](const fs::path& f) {
             // Spelled out instead of using kPrefsTable, because this case needs a key index apart
             // from the table. A WITHOUT ROWID table keeps its rows in the primary key itself and
             // has no such index to alter.
             makeDatabase(f, {"PRAGMA page_size=1024",
                              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                              "INSERT INTO prefs VALUES ('Controls', 1), ('TotalScore', 2)"});
             // Change a key inside the key index only: every page stays readable, but the index
             // no longer matches its table, which only the integrity check notices.
             std::string bytes = readBytes(f);
             // Page numbers start at 1, so a root page of 3 begins at byte 2048.
             const std::size_t page = static_cast<std::size_t>(indexRootPage(f) - 1) * 1024;
             // Searches backwards from the last byte of the index page. Without a match there,
             // rfind could return the copy in the table on an earlier page, which the check
             // against page below catches.
             const std::size_t at = bytes.rfind("TotalScore", page + 1023);
             ASSERT_NE(at, std::string::npos);
             ASSERT_GE(at, page);
             // The key becomes XotalScore: its length is unchanged and it still sorts after
             // Controls, so the page itself remains well formed.
             bytes[at] = 'X';
             writeBytes(f, bytes);
         },
         "integrity check failed"},
        {"SixtyFourBitValue",
         [](const fs::path& f) {
             // 1099511627776 is 2 to the power of 40. Its low 32 bits are all zero, so a reader
             // that merely narrowed the number would get a harmless looking 0.
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES ('Controls', 1)",
                              "INSERT INTO prefs VALUES ('TotalScore', 1099511627776)"});
         },
         "32 bits"},
        {"JustPastThirtyTwoBits",
         [](const fs::path& f) {
             // One below the smallest 32-bit integer, -2147483648.
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES ('TotalScore', -2147483649)"});
         },
         "32 bits"},
        {"TextValue",
         [](const fs::path& f) {
             // An INTEGER column converts text only if it looks like a number, so SQLite stores
             // this word as text.
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES ('Controls', 'steering')"});
         },
         "not an integer"},
        {"RealValue",
         [](const fs::path& f) {
             // 1.5 stays a real number because converting it would lose the fraction; 2.0 would
             // have been stored as the integer 2.
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES ('Controls', 1.5)"});
         },
         "not an integer"},
        {"BlobKey",
         [](const fs::path& f) {
             // A TEXT column does not convert blobs, so the key keeps its blob type.
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES (x'00ff', 1)"});
         },
         "not text"},
        {"KeyNotValidUtf8",
         [](const fs::path& f) {
             // The cast relabels the bytes as text without checking them. The first is a K, and
             // 0xFF cannot occur anywhere in UTF-8.
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES ('Controls', 1)",
                              "INSERT INTO prefs VALUES (CAST(x'4bff' AS TEXT), 7)"});
         },
         "not valid UTF-8"},
        {"LongKeyCutInsideACharacter",
         [](const fs::path& f) {
             // The 40 bytes a log line shows of a key end in the middle of the "ü".
             makeDatabase(f, {test::kPrefsTable, "INSERT INTO prefs VALUES ('" + std::string(39, 'k') +
                                                     "\xC3\xBC and more', 1099511627776)"});
         },
         "32 bits"},
        {"AnotherProgramsDatabase",
         [](const fs::path& f) {
             // A sound SQLite file that has tables, but no prefs among them.
             makeDatabase(f, {"CREATE TABLE songs (title TEXT)", "INSERT INTO songs VALUES ('x')"});
         },
         "no preference table"},
        {"WrongTableLayout",
         [](const fs::path& f) {
             makeDatabase(
                 f, {"CREATE TABLE prefs (key TEXT, value TEXT)", "INSERT INTO prefs VALUES ('a', 'b')"});
         },
         "wrong layout"},
    };
    return cases;
}

// GoogleTest finds this through the parameter's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedStore : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideIntactAndAFreshStoreTakesOver) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    GetParam().make(file);
    const std::string original = readBytes(file);
    // An empty file would be no damage: the store accepts one as a new database, as a later test
    // shows.
    ASSERT_FALSE(original.empty());

    LogLines log;
    auto store = PrefStore::open(file, log.sink());

    ASSERT_TRUE(store->movedAsidePath());
    const fs::path aside = *store->movedAsidePath();
    EXPECT_EQ(aside.parent_path(), dir.path());
    EXPECT_TRUE(isDamagedName(aside.filename().string())) << aside;
    EXPECT_EQ(readBytes(aside), original) << "the damaged file must be kept byte for byte";

    ASSERT_TRUE(store->recoveryNotice());
    EXPECT_NE(store->recoveryNotice()->find(aside.string()), std::string::npos) << *store->recoveryNotice();
    EXPECT_EQ(store->recoveryNotice()->find('\n'), std::string::npos);
    // One incident gives one line, which names both the problem and the new place of the file.
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_NE(log.lines[0].find(GetParam().problem), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(aside.string()), std::string::npos) << log.lines[0];
    // Both end up in reports and on screen, whatever the damaged file held.
    EXPECT_TRUE(isValidUtf8(log.lines[0])) << log.lines[0];
    EXPECT_TRUE(isValidUtf8(*store->recoveryNotice()));

    // Nothing of the damaged file leaks into the fresh store, which works and persists.
    EXPECT_TRUE(store->persistent());
    // Rows that were still readable are not carried over either: SixtyFourBitValue holds a good
    // Controls = 1, yet the new store starts empty.
    EXPECT_TRUE(store->all().empty());
    store->setInt("Controls", 2);
    // The first store is destroyed before the file is opened again, so the value can only come
    // from disk.
    store.reset();
    auto reopened = PrefStore::open(file);
    EXPECT_FALSE(reopened->recoveryNotice());
    EXPECT_EQ(reopened->getInt("Controls"), 2);
    EXPECT_EQ(readBytes(aside), original);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, testing::ValuesIn(damageCases()),
                         [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A folder name a player chose can hold any bytes; what the store says about it stays UTF-8.
TEST(StoreRecovery, NoticesAndLogLinesStayValidUtf8WhateverTheFolderIsCalled) {
    ScratchDir dir;
    // 0xFF is never valid in UTF-8, and 0xC3 announces a second byte that does not follow.
    const fs::path folder = dir / "data\xff\xc3";
    fs::create_directories(folder);
    writeBytes(folder / "prefs.sqlite", "not a database");
    LogLines log;
    auto store = PrefStore::open(folder / "prefs.sqlite", log.sink());
    ASSERT_TRUE(store->recoveryNotice());
    EXPECT_TRUE(isValidUtf8(*store->recoveryNotice())) << *store->recoveryNotice();
    // The three bytes are U+FFFD, the replacement character. The search ends after the first one,
    // so it does not fix how many stand in for the two bad bytes.
    EXPECT_NE(store->recoveryNotice()->find("data\xEF\xBF\xBD"), std::string::npos);
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines)
        EXPECT_TRUE(isValidUtf8(line)) << line;
    for (const std::string& notice : store->notices())
        EXPECT_TRUE(isValidUtf8(notice)) << notice;
    EXPECT_EQ(readBytes(*store->movedAsidePath()), "not a database");  // the real path, bytes and all
}

TEST(StoreRecovery, CompanionFilesMoveWithTheDamagedStore) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    writeBytes(file, "not a database at all");
    writeBytes(dir / "prefs.sqlite-wal", "log bytes");
    writeBytes(dir / "prefs.sqlite-shm", "index bytes");

    auto store = PrefStore::open(file, LogLines().sink());
    ASSERT_TRUE(store->movedAsidePath());
    // Kept as a string so that the suffixes attach to the whole file name. SQLite looks for
    // companions under the database's name plus -wal or -shm, so the moved set still belongs
    // together.
    const std::string aside = store->movedAsidePath()->string();
    EXPECT_EQ(readBytes(aside + "-wal"), "log bytes");
    EXPECT_EQ(readBytes(aside + "-shm"), "index bytes");
    store->setInt("TotalScore", 10);
    EXPECT_EQ(PrefStore::open(file)->getInt("TotalScore"), 10);
}

TEST(StoreRecovery, ALogLeftWithoutItsStoreIsKept) {
    ScratchDir dir;
    writeBytes(dir / "prefs.sqlite-wal", "frames of a lost store");

    auto store = PrefStore::open(dir / "prefs.sqlite", LogLines().sink());
    ASSERT_TRUE(store->movedAsidePath());
    // With no main file to move, the log itself takes the damaged name, without a -wal suffix.
    EXPECT_EQ(readBytes(*store->movedAsidePath()), "frames of a lost store");
    EXPECT_TRUE(store->recoveryNotice());
    EXPECT_TRUE(store->persistent());
}

TEST(StoreRecovery, AFolderInThePlaceOfTheStoreIsMovedAside) {
    ScratchDir dir;
    fs::create_directories(dir / "prefs.sqlite" / "inside");
    auto store = PrefStore::open(dir / "prefs.sqlite", LogLines().sink());
    ASSERT_TRUE(store->movedAsidePath());
    // The folder is moved whole, with what it contains.
    EXPECT_TRUE(fs::is_directory(*store->movedAsidePath() / "inside"));
    EXPECT_TRUE(store->persistent());
    store->setInt("Ftime", 1);
    EXPECT_EQ(PrefStore::open(dir / "prefs.sqlite")->getInt("Ftime"), 1);
}

TEST(StoreRecovery, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    std::vector<fs::path> asides;
    for (int round = 0; round < 3; ++round) {
        // Each round puts damage in place of the fresh store that the round before left behind.
        // Rounds that fall within the same second get the same time stamp, and only the counter
        // keeps their copies apart.
        writeBytes(file, "damage number " + std::to_string(round));
        auto store = PrefStore::open(file, LogLines().sink());
        ASSERT_TRUE(store->movedAsidePath());
        asides.push_back(*store->movedAsidePath());
    }
    // Compared only after the last round, since a later move could have overwritten an earlier
    // copy.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(readBytes(asides[round]), "damage number " + std::to_string(round));
    }
}

TEST(StoreRecovery, DamagedNameTakesTheFirstFreeCounter) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024 and the stamp reads
    // 20240307-090503.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    const fs::path first = dir / "prefs.sqlite.damaged-20240307-090503";
    EXPECT_EQ(damagedPathFor(file, when), first);
    writeBytes(first, "x");
    // The first name has no counter, so the second file of that second gets 2; there is no -1.
    EXPECT_EQ(damagedPathFor(file, when), dir / "prefs.sqlite.damaged-20240307-090503-2");
    // A companion alone also takes the name: its store must not be paired with a stranger's log.
    writeBytes(dir / "prefs.sqlite.damaged-20240307-090503-2-wal", "x");
    EXPECT_EQ(damagedPathFor(file, when), dir / "prefs.sqlite.damaged-20240307-090503-3");
}

TEST(StoreRecovery, SoundButUnusualFilesAreKept) {
    ScratchDir dir;
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> make;
    };
    // SQLite reads a file of zero bytes as an empty database. Setting user_version writes a real
    // header but no table, unlike the songs database above, which has one and is moved aside. The
    // last case shows that an ordinary rowid table with the same columns is accepted as well.
    const std::vector<Case> cases = {
        {"EmptyFile", [](const fs::path& f) { writeBytes(f, ""); }},
        {"DatabaseWithoutTables", [](const fs::path& f) { makeDatabase(f, {"PRAGMA user_version=1"}); }},
        {"RowidTableOfTheSameLayout",
         [](const fs::path& f) {
             makeDatabase(f, {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                              "INSERT INTO prefs VALUES ('Kept', 4)"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (c.name + ".sqlite");
        c.make(file);
        LogLines log;
        auto store = PrefStore::open(file, log.sink());
        EXPECT_FALSE(store->recoveryNotice());
        EXPECT_FALSE(store->movedAsidePath());
        EXPECT_TRUE(log.lines.empty()) << log.joined();
        // Only the last case holds this key; for the others getInt falls back to 0.
        EXPECT_EQ(store->getInt("Kept"), c.name == "RowidTableOfTheSameLayout" ? 4 : 0);
        store->setInt("New", 1);
        store.reset();
        EXPECT_EQ(PrefStore::open(file)->getInt("New"), 1);
    }
}

TEST(StoreRecovery, WithoutAWritableFolderTheStoreLivesInMemoryAndSaysSo) {
    ScratchDir dir;
    // A plain file in the folder's place blocks the path for every user, while missing write
    // permission would not stop root.
    writeBytes(dir / "occupied", "a file where the data folder should be");
    LogLines log;
    auto store = PrefStore::open(dir / "occupied" / "prefs.sqlite", log.sink());

    EXPECT_FALSE(store->persistent());
    ASSERT_TRUE(store->recoveryNotice());
    EXPECT_NE(store->recoveryNotice()->find("will not be saved"), std::string::npos)
        << *store->recoveryNotice();
    EXPECT_FALSE(store->movedAsidePath());
    EXPECT_FALSE(log.lines.empty());
    // Without a file the store still has to work for as long as it lives.
    store->setInt("TotalScore", 30);
    EXPECT_EQ(store->getInt("TotalScore"), 30);
    EXPECT_EQ(readBytes(dir / "occupied"), "a file where the data folder should be");
}

TEST(StoreRecovery, CheckLeavesEveryByteOfASoundStoreAlone) {
    ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite";
    makeDatabase(file, {test::kPrefsTable, "INSERT INTO prefs VALUES ('A', 1), ('B', -2)"});
    const std::string before = readBytes(file);
    // Calls the check directly, without a PrefStore that might write to the file on its own
    // account.
    StoreFileCheck check = checkStoreFile(file);
    EXPECT_EQ(check.verdict, StoreFileCheck::Verdict::Usable);
    // The comparison includes the order, and the table keeps its rows sorted by key, so A comes
    // before B.
    const std::vector<std::pair<std::string, int>> expected = {{"A", 1}, {"B", -2}};
    EXPECT_EQ(check.values, expected);
    EXPECT_EQ(readBytes(file), before);
}

}  // namespace
}  // namespace tv
