#include "platform/store/pref_store.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/store/store_recovery.hpp"
#include "platform/store/store_sqlite.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace store_sqlite;

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Two copies of the game setting up a new file at once can be refused the lock without SQLite's
// busy wait (it would deadlock them), so the set-up steps wait and try again themselves.
template <typename Step>
int retryWhileLocked(Step step) {
    using Clock = std::chrono::steady_clock;
    const auto giveUp = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    int code = step();
    for (int pause = 1;
         ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) && Clock::now() < giveUp;
         pause = std::min(pause * 2, 20)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        code = step();
    }
    return code;
}

std::string quoted(std::string_view key) {
    std::string text;
    text.reserve(key.size() + 2);
    text.append(1, '"').append(key).append(1, '"');
    return text;
}

}  // namespace

PrefStore::PrefStore(fs::path file, LogSink log) : file_(std::move(file)), log_(std::move(log)) {}

PrefStore::~PrefStore() {
    if (db_ && !unsaved_.empty()) {
        saveUnsaved();
        if (!unsaved_.empty()) {
            log("prefs: " + std::to_string(unsaved_.size()) + " preference(s) could not be saved to " +
                file_.string() + " before closing");
        }
    }
    closeConnection();
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file) {
    return open(file, LogSink{});
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, LogSink log) {
    std::unique_ptr<PrefStore> store(new PrefStore(file, std::move(log)));
    store->openFile();
    return store;
}

std::unique_ptr<PrefStore> PrefStore::inMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore({}, {}));
}

void PrefStore::openFile() {
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            fallBackToMemory("the folder " + folder.string() + " could not be created (" + ec.message() +
                             ")");
            return;
        }
    }
    // Another copy of the game can lock the file, or replace it, while we look; a few fresh looks
    // settle that.
    constexpr int kAttempts = 3;
    std::string passingTrouble = "it was replaced while being checked";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        StoreFileCheck check = checkStoreFile(file_);
        if (check.verdict == StoreFileCheck::Verdict::Busy) {
            passingTrouble = check.problem;
            continue;
        }
        if (check.verdict == StoreFileCheck::Verdict::Damaged) {
            Recovery recovery = recover(check);
            if (recovery == Recovery::LookAgain) {
                continue;
            }
            if (recovery == Recovery::GaveUp) {
                return;  // already in memory, with the notice set
            }
            check.values.clear();
        }
        for (auto& [key, value] : check.values) {
            values_.insert_or_assign(std::move(key), value);
        }
        std::string error;
        if (!openConnection(error)) {
            fallBackToMemory(file_.string() + " could not be opened for writing (" + error + ")");
            return;
        }
        if (movedAside_) {
            notice_ =
                "Your saved progress could not be read, so the game starts afresh; "
                "the old file was kept as " +
                movedAside_->string() + ".";
        }
        return;
    }
    fallBackToMemory(file_.string() + " could not be read just now (" + passingTrouble + ")");
}

PrefStore::Recovery PrefStore::recover(const StoreFileCheck& check) {
    MoveAsideResult moved = moveStoreAside(file_, localNow(), check.id);
    if (moved.replacedMeanwhile) {
        return Recovery::LookAgain;
    }
    movedAside_ = moved.movedTo;
    damagedProblem_ = check.problem;
    if (!moved.error.empty()) {
        log("prefs: " + file_.string() + " cannot be used: " + check.problem + "; " + moved.error);
        fallBackToMemory(moved.error);
        return Recovery::GaveUp;
    }
    log("prefs: " + file_.string() + " cannot be used: " + check.problem + "; moved it to " +
        movedAside_->string() + " and started a fresh store");
    return Recovery::MovedAside;
}

void PrefStore::fallBackToMemory(const std::string& reason) {
    closeConnection();
    log("prefs: keeping preferences in memory only: " + reason);
    if (movedAside_) {
        notice_ = "Your saved progress could not be read and was kept as " + movedAside_->string() +
                  "; progress will not be saved this session because " + reason + ".";
    } else if (!damagedProblem_.empty()) {
        notice_ = "Your saved progress could not be read and was left untouched at " + file_.string() +
                  "; progress will not be saved this session because " + reason + ".";
    } else {
        notice_ = "Progress will not be saved this session because " + reason + ".";
    }
}

bool PrefStore::openConnection(std::string& error) {
    OpenResult opened = openDb(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!opened.db) {
        error = opened.error;
        return false;
    }
    sqlite3* db = opened.db.get();
    int code = SQLITE_OK;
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
    if (mode != "wal") {
        log("prefs: " + file_.string() + " keeps a " + mode +
            " journal: this file system cannot share a log");
    }
    // NORMAL: a commit is in the operating system's hands before the call returns, so it
    // survives the game being killed; only a power cut can lose the last writes, and never the
    // file's consistency. FULL would add an fsync to every write.
    if ((code = exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK ||
        (code = retryWhileLocked([&] { return exec(db, kCreateTableSql); })) != SQLITE_OK) {
        error = describeError(db, code);
        return false;
    }
    Statement upsert = prepare(db, kUpsertSql, SQLITE_PREPARE_PERSISTENT);
    if (!upsert) {
        error = describeError(db, sqlite3_errcode(db));
        return false;
    }
    db_ = opened.db.release();
    upsert_ = upsert.release();
    return true;
}

void PrefStore::closeConnection() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int PrefStore::getInt(std::string_view key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool PrefStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefStore::setInt(std::string_view key, int value) {
    if (auto found = values_.find(key); found != values_.end()) {
        found->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (!db_) {
        return;
    }
    if (unsaved_.empty()) {
        if (writeRow(key, value)) {
            return;
        }
        unsaved_.emplace(key);
        log("prefs: could not save " + quoted(key) + " to " + file_.string() + " (" +
            describeError(db_, sqlite3_errcode(db_)) + "); retrying with the next write");
        return;
    }
    unsaved_.emplace(key);
    saveUnsaved();
}

bool PrefStore::writeRow(std::string_view key, int value) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    const char* text = key.data() ? key.data() : "";
    sqlite3_bind_text64(upsert_, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert_, 2, value);
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

void PrefStore::saveUnsaved() {
    for (auto key = unsaved_.begin(); key != unsaved_.end();) {
        if (!writeRow(*key, values_.find(*key)->second)) {
            return;  // still failing: already logged once, stay quiet until it recovers
        }
        key = unsaved_.erase(key);
    }
    log("prefs: the writes that had failed are now saved to " + file_.string());
}

std::vector<std::pair<std::string, int>> PrefStore::all() const {
    std::vector<std::pair<std::string, int>> entries(values_.begin(), values_.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string PrefStore::keyWithNumber(std::string_view prefix, int n) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits));
    key.append(prefix);
    key.append(digits, end);
    return key;
}

void PrefStore::log(const std::string& line) const {
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace tv
