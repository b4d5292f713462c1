#include "platform/store/store_writer.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <thread>
#include <utility>

#include "platform/core/utf8.hpp"
#include "platform/store/store_sqlite.hpp"
#include "platform/store/store_wal.hpp"

namespace tv {
namespace {

using namespace store_sqlite;
using std::chrono::milliseconds;

// A lock another copy of the game holds for a write is gone within microseconds; one held this
// long is another program's doing, worth a log line, and after a while the player's attention.
constexpr milliseconds kLockLoggedAfter{2000};
constexpr milliseconds kLockShownAfter{10000};
// A file that fails for any other reason (a full disk) is tried again at this pace.
constexpr milliseconds kFailingRetryPause{250};

bool isLocked(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Two copies of the game setting up a new file at once can be refused the lock without SQLite's
// busy wait (it would deadlock them), so the set-up steps wait and try again themselves.
template <typename Step>
int retryWhileLocked(Step step) {
    const auto giveUp = std::chrono::steady_clock::now() + milliseconds(kBusyTimeoutMs);
    int code = step();
    for (int pause = 1; isLocked(code) && std::chrono::steady_clock::now() < giveUp;
         pause = std::min(pause * 2, 20)) {
        std::this_thread::sleep_for(milliseconds(pause));
        code = step();
    }
    return code;
}

// Runs `body` between BEGIN IMMEDIATE and COMMIT, rolling back when any part fails.
template <typename Body>
int inTransaction(sqlite3* db, Body body) {
    int code = exec(db, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK)
        code = body();
    if (code == SQLITE_OK)
        code = exec(db, "COMMIT");
    if (code != SQLITE_OK && !sqlite3_get_autocommit(db))
        exec(db, "ROLLBACK");
    return code;
}

std::string shown(const std::filesystem::path& path) {
    return validUtf8(path.string());
}

std::string quoted(std::string_view key) {
    return "\"" + validUtf8(key) + "\"";
}

int step(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW ? SQLITE_OK : code;
}

}  // namespace

StoreWriter::StoreWriter(std::filesystem::path file, Sinks sinks)
    : file_(std::move(file)), sinks_(std::move(sinks)) {
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(),
                       static_cast<unsigned>(Clock::now().time_since_epoch().count())};
    marks_.seed(seed);
}

std::unique_ptr<StoreWriter> StoreWriter::open(const std::filesystem::path& file, Sinks sinks,
                                               std::string& error) {
    OpenResult opened = openDb(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!opened.db) {
        error = opened.error;
        return nullptr;
    }
    std::unique_ptr<StoreWriter> writer(new StoreWriter(file, std::move(sinks)));
    if (!writer->setUp(opened.db.get(), error))
        return nullptr;
    writer->db_ = opened.db.release();
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        writer->id_ = StoreFileId{info.st_dev, info.st_ino};
        noteStoreOpened(*writer->id_);
    }
    return writer;
}

bool StoreWriter::setUp(sqlite3* db, std::string& error) {
    int code = SQLITE_OK;
    // A new file is marked before it has a log, so that none of its logs begins unmarked.
    retryWhileLocked([&] {
        int read = SQLITE_OK;
        if (queryText(db, "PRAGMA user_version", &read) != "0" || read != SQLITE_OK)
            return read;
        return inTransaction(db, [&] {
            return queryText(db, "PRAGMA user_version") == "0" ? markTransaction(db, nextMark()) : SQLITE_OK;
        });
    });
    // WAL lets two copies of the game read while one writes, and makes each write one append.
    std::string mode;
    code = retryWhileLocked([&] {
        int step = SQLITE_OK;
        mode = queryText(db, "PRAGMA journal_mode=WAL", &step);
        return step;
    });
    if (code != SQLITE_OK) {
        error = describeError(db, code);
        return false;
    }
    if (mode != "wal" && sinks_.log)
        sinks_.log("prefs: " + shown(file_) + " keeps a " + mode +
                   " journal: this file system cannot share a log");
    // NORMAL: a commit is in the operating system's hands before the call returns, so it
    // survives the game being killed; only a power cut can lose the last writes, and never the
    // file's consistency. FULL would add an fsync to every write.
    if ((code = exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK ||
        (code = retryWhileLocked([&] {
             int read = SQLITE_OK;
             if (queryText(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", &read) == "1" ||
                 read != SQLITE_OK)
                 return read;
             return inTransaction(db, [&] {
                 const int marked = markTransaction(db, nextMark());
                 return marked == SQLITE_OK ? exec(db, kCreateTableSql) : marked;
             });
         })) != SQLITE_OK) {
        error = describeError(db, code);
        return false;
    }
    // Writes from here on never wait for the lock: a change the file cannot take now waits instead.
    sqlite3_busy_timeout(db, 0);
    std::array<std::pair<sqlite3_stmt**, std::string_view>, 3> statements = {
        {{&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"}, {&upsert_, kUpsertSql}}};
    for (auto& [into, sql] : statements) {
        Statement prepared = prepare(db, sql, SQLITE_PREPARE_PERSISTENT);
        if (!prepared) {
            error = describeError(db, sqlite3_errcode(db));
            return false;
        }
        *into = prepared.release();
    }
    return true;
}

StoreWriter::~StoreWriter() {
    for (sqlite3_stmt* statement : {begin_, commit_, upsert_})
        sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
    if (id_)
        noteStoreClosed(*id_);
}

std::uint32_t StoreWriter::nextMark() {
    std::uint32_t mark = 0;
    while (mark == 0)
        mark = static_cast<std::uint32_t>(marks_());
    return mark;
}

template <typename Rows>
int StoreWriter::writeTransaction(const Rows& rows) {
    int code = step(begin_);
    if (code != SQLITE_OK) {
        lastError_ = describeError(db_, code);
        return code;
    }
    code = markTransaction(db_, nextMark());
    for (auto row = rows.begin(); code == SQLITE_OK && row != rows.end(); ++row) {
        const std::string_view key = row->first;
        // An empty view may have no data pointer, which SQLite would bind as NULL.
        sqlite3_bind_text64(upsert_, 1, key.data() ? key.data() : "", key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, row->second);
        code = step(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (code == SQLITE_OK)
        code = step(commit_);
    if (code != SQLITE_OK) {
        lastError_ = describeError(db_, code);  // before the rollback replaces the message
        if (!sqlite3_get_autocommit(db_))
            exec(db_, "ROLLBACK");
    }
    return code;
}

void StoreWriter::write(std::string_view key, int value) {
    if (waiting_.empty()) {
        const std::array<std::pair<std::string_view, int>, 1> row = {{{key, value}}};
        const int code = writeTransaction(row);
        if (code == SQLITE_OK)
            return;
        waiting_.insert_or_assign(std::string(key), value);
        noteFailure(code, key);
        return;
    }
    // Behind changes that wait, so that a later value is never overwritten by an earlier one.
    if (auto found = waiting_.find(key); found != waiting_.end())
        found->second = value;
    else
        waiting_.emplace(std::string(key), value);
    retry();
}

void StoreWriter::retry() {
    if (waiting_.empty() || Clock::now() < nextTry_)
        return;
    const int code = writeWaiting();
    if (code != SQLITE_OK)
        noteFailure(code, waiting_.begin()->first);
}

int StoreWriter::writeWaiting() {
    const int code = writeTransaction(waiting_);
    if (code == SQLITE_OK) {
        waiting_.clear();
        noteSaved();
    }
    return code;
}

bool StoreWriter::flush(milliseconds patience) {
    const auto giveUp = Clock::now() + patience;
    while (!waiting_.empty()) {
        const auto left = std::chrono::duration_cast<milliseconds>(giveUp - Clock::now());
        sqlite3_busy_timeout(
            db_, static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 0, kBusyTimeoutMs)));
        const int code = writeWaiting();
        if (code == SQLITE_OK || Clock::now() >= giveUp) {
            if (code != SQLITE_OK)
                noteFailure(code, waiting_.begin()->first);
            break;
        }
        std::this_thread::sleep_for(
            std::min(kFailingRetryPause, std::chrono::duration_cast<milliseconds>(left)));
    }
    sqlite3_busy_timeout(db_, 0);
    return waiting_.empty();
}

void StoreWriter::noteFailure(int code, std::string_view key) {
    const Clock::time_point now = Clock::now();
    const Trouble kind = isLocked(code) ? Trouble::Locked : Trouble::Failing;
    if (trouble_ == Trouble::None)
        troubleSince_ = now;
    if (kind != trouble_) {
        troubleLogged_ = false;  // a new kind of trouble gets its own line
        troubleShown_ = false;
    }
    trouble_ = kind;
    const std::string& error = lastError_;
    const std::string count = std::to_string(waiting_.size()) + " change(s)";
    if (kind == Trouble::Locked) {
        nextTry_ = now;  // the very next frame may find the lock free
        if (!troubleLogged_ && now - troubleSince_ >= kLockLoggedAfter) {
            troubleLogged_ = true;
            sinks_.log("prefs: another program has held the write lock of " + shown(file_) + " for 2 s; " +
                       count + " wait in memory and are saved as soon as it is free");
        }
        if (!troubleShown_ && now - troubleSince_ >= kLockShownAfter) {
            troubleShown_ = true;
            problem_ = "another program is using the save file";
            sinks_.notice(
                "Your progress cannot be saved right now because another program is using the save "
                "file; the game keeps it and saves it as soon as the file is free.");
        }
        return;
    }
    nextTry_ = now + kFailingRetryPause;
    const bool full = (code & 0xff) == SQLITE_FULL;
    problem_ = full ? "the disk is full" : "the save file cannot be written (" + error + ")";
    if (!troubleLogged_) {
        troubleLogged_ = true;
        sinks_.log("prefs: could not save " + quoted(key) + " to " + shown(file_) + " (" + error + "); " +
                   count + " wait in memory and are retried until they are saved");
    }
    if (!troubleShown_) {
        troubleShown_ = true;
        sinks_.notice(
            full ? "Your progress cannot be saved right now because the disk is full; the game keeps it "
                   "and saves it as soon as there is room."
                 : "Your progress cannot be saved right now (" + error +
                       "); the game keeps it and keeps trying to save it.");
    }
}

void StoreWriter::noteSaved() {
    if (trouble_ == Trouble::None)
        return;
    if (troubleLogged_)
        sinks_.log("prefs: the changes that had waited are now saved to " + shown(file_));
    if (troubleShown_)
        sinks_.notice("Your progress is being saved again.");
    trouble_ = Trouble::None;
    troubleLogged_ = false;
    troubleShown_ = false;
    problem_.clear();
}

}  // namespace tv
