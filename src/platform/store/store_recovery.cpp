#include "platform/store/store_recovery.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/core/utf8.hpp"
#include "platform/store/store_sqlite.hpp"
#include "platform/store/store_wal.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;
using namespace store_sqlite;

std::optional<StoreFileId> fileIdOf(const fs::path& file, int* error = nullptr) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (error) {
            *error = errno;
        }
        return std::nullopt;
    }
    return StoreFileId{info.st_dev, info.st_ino};
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

std::uintmax_t sizeOrZero(const fs::path& file) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

StoreFileCheck damaged(std::string problem) {
    StoreFileCheck check;
    check.verdict = StoreFileCheck::Verdict::Damaged;
    check.problem = std::move(problem);
    return check;
}

// Trouble that says nothing about the file: another program's lock, or this one running short.
bool isPassingTrouble(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT;
}

// A failure while reading is damage unless it is passing trouble: a sound store is never moved
// aside for that.
StoreFileCheck readFailure(sqlite3* db, int code, std::string_view what) {
    if (isPassingTrouble(code)) {
        StoreFileCheck check;
        check.verdict = StoreFileCheck::Verdict::Busy;
        check.problem = std::string(what) + ": " + describeError(db, code);
        return check;
    }
    return damaged(std::string(what) + ": " + describeError(db, code));
}

bool hasSqliteHeader(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char header[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    return in.gcount() == static_cast<std::streamsize>(sizeof header) &&
           std::memcmp(header, kMagic, sizeof header) == 0;
}

// The table must be ours: exactly a text key that is the primary key and a non-null integer value.
std::string tableLayoutProblem(sqlite3* db, int* code) {
    Statement columns =
        prepare(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs')");
    if (!columns) {
        *code = sqlite3_errcode(db);
        return "its table layout could not be read";
    }
    int count = 0;
    bool keyOk = false;
    bool valueOk = false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        ++count;
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(columns.get(), column);
            return std::string(value ? reinterpret_cast<const char*>(value) : "");
        };
        std::string name = text(0);
        std::string type = text(1);
        bool notNull = sqlite3_column_int(columns.get(), 2) != 0;
        int pk = sqlite3_column_int(columns.get(), 3);
        keyOk = keyOk || (name == "key" && type == "TEXT" && pk == 1);
        valueOk = valueOk || (name == "value" && type == "INTEGER" && notNull && pk == 0);
    }
    if (rc != SQLITE_DONE) {
        *code = rc;
        return "its table layout could not be read";
    }
    if (count == 0) {
        return "it holds no preference table";
    }
    if (count != 2 || !keyOk || !valueOk) {
        return "its preference table has the wrong layout";
    }
    return {};
}

// A key as quoted in a log line: its start, never cut inside a character.
std::string shortKey(std::string_view key) {
    constexpr std::size_t kMaxShown = 40;
    std::string shown(utf8PrefixBytes(key, kMaxShown));
    if (shown.size() < key.size()) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

StoreFileCheck readValues(sqlite3* db) {
    StoreFileCheck check;
    check.verdict = StoreFileCheck::Verdict::Usable;
    Statement rows = prepare(db, kSelectAllSql);
    if (!rows) {
        return readFailure(db, sqlite3_errcode(db), "its preferences could not be read");
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
            return damaged("it holds a key that is not text");
        }
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        // SQLite takes any bytes as text; a key that is not UTF-8 could never be shown or reported.
        if (!isValidUtf8(key)) {
            return damaged("the key " + shortKey(validUtf8(key)) + " is not valid UTF-8 text");
        }
        if (sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER) {
            return damaged("the value of key " + shortKey(key) + " is not an integer");
        }
        sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return damaged("the value of key " + shortKey(key) + " (" + std::to_string(value) +
                           ") does not fit in 32 bits");
        }
        check.values.emplace_back(std::move(key), static_cast<int>(value));
    }
    if (rc != SQLITE_DONE) {
        return readFailure(db, rc, "its preferences could not be read");
    }
    return check;
}

// "ok", or the first few findings of the integrity check on one line.
std::string integrityVerdict(sqlite3* db, int* code) {
    Statement check = prepare(db, "PRAGMA integrity_check(3)");
    if (!check) {
        *code = sqlite3_errcode(db);
        return {};
    }
    std::string verdict;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const unsigned char* line = sqlite3_column_text(check.get(), 0);
        std::string text = line ? reinterpret_cast<const char*>(line) : "";
        if (text.rfind("***", 0) == 0) {
            continue;  // a heading naming the database, not a finding
        }
        verdict += (verdict.empty() ? "" : "; ") + text;
    }
    // Findings already in hand say more than the error that cut the check short.
    *code = rc == SQLITE_DONE || !verdict.empty() ? SQLITE_OK : rc;
    return verdict;
}

StoreFileCheck checkDatabase(const fs::path& file) {
    // Read-only, so that neither a hot journal nor a checkpoint on close can change the file
    // before we know whether to keep it.
    OpenResult opened = openDb(file, SQLITE_OPEN_READONLY);
    if (!opened.db) {
        return readFailure(nullptr, opened.code, "it could not be opened");
    }
    sqlite3* db = opened.db.get();
    int code = SQLITE_OK;
    std::string verdict = integrityVerdict(db, &code);
    if (code != SQLITE_OK) {
        return readFailure(db, code, "it could not be checked");
    }
    if (verdict != "ok") {
        return damaged("its integrity check failed: " + verdict);
    }
    std::string tables = queryText(db, "SELECT count(*) FROM sqlite_master", &code);
    if (code != SQLITE_OK) {
        return readFailure(db, code, "its tables could not be listed");
    }
    if (tables == "0") {
        StoreFileCheck empty;  // created but not yet given its table
        empty.verdict = StoreFileCheck::Verdict::Usable;
        return empty;
    }
    std::string layoutProblem = tableLayoutProblem(db, &code);
    if (code != SQLITE_OK) {
        return readFailure(db, code, layoutProblem);
    }
    if (!layoutProblem.empty()) {
        return damaged(layoutProblem);
    }
    return readValues(db);
}

// A write-ahead log without its database cannot be read, but it may be all that is left of the
// player's progress, so it is kept rather than left for SQLite to delete.
bool hasOrphanLog(const fs::path& file) {
    return sizeOrZero(withSuffix(file, "-wal")) > 0;
}

int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without no-replace renames: check first, accepting the small race.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Which of the log and index SQLite keeps beside a store exist.
struct Companions {
    bool log = false;
    bool index = false;
};

Companions companionsOf(const fs::path& file) {
    std::error_code ec;
    return Companions{fs::exists(fs::symlink_status(withSuffix(file, "-wal"), ec)),
                      fs::exists(fs::symlink_status(withSuffix(file, "-shm"), ec))};
}

// A read-only look at a store in log mode makes an empty log and an index when there were none.
// They hold nothing, but moved aside with a damaged store they would pass for the player's, so
// they go again, once nobody can be using them.
void removeWhatTheLookMade(const fs::path& file, const Companions& before) {
    const Companions after = companionsOf(file);
    if ((before.log || !after.log) && (before.index || !after.index)) {
        return;
    }
    const StoreFileLock lock(file);
    if (lock.state() != StoreFileLock::State::Held) {
        return;  // another connection has them now: they are its files
    }
    std::error_code ec;
    const fs::path log = withSuffix(file, "-wal");
    if (!before.log && after.log && sizeOrZero(log) == 0) {
        fs::remove(log, ec);
    }
    if (!before.index && after.index) {
        fs::remove(withSuffix(file, "-shm"), ec);
    }
}

}  // namespace

StoreFileCheck checkStoreFile(const fs::path& file) {
    int statError = 0;
    std::optional<StoreFileId> id = fileIdOf(file, &statError);
    StoreFileCheck check;
    if (!id) {
        if (statError != ENOENT) {
            check = damaged(std::string("it could not be read: ") + std::strerror(statError));
        } else if (hasOrphanLog(file)) {
            check = damaged("its write-ahead log remains but the store file is gone");
        }
        return check;
    }
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (ec || !fs::is_regular_file(status)) {
        check = damaged("it is not a regular file");
    } else if (storeOpenHere(*id)) {
        // Open in this program already, so sound; reading it around SQLite would cancel the
        // locks of the connection that has it.
        check = checkDatabase(file);
    } else if (sizeOrZero(file) == 0) {
        // A store whose creation was cut short; SQLite starts it over. Only a log beside it
        // would carry anything worth keeping.
        if (hasOrphanLog(file)) {
            check = damaged("it is empty but its write-ahead log is not");
        } else {
            check.verdict = StoreFileCheck::Verdict::Usable;
        }
    } else if (std::ifstream probe(file, std::ios::binary); !probe) {
        check = damaged(std::string("it could not be read: ") + std::strerror(errno));
    } else if (!hasSqliteHeader(file)) {
        check = damaged("it is not a database");
    } else {
        const Companions before = companionsOf(file);
        check = checkDatabase(file);
        removeWhatTheLookMade(file, before);
    }
    check.id = id;
    return check;
}

LogSettlement settleStoreLog(const fs::path& file, const std::tm& when) {
    LogSettlement settlement;
    const fs::path wal = withSuffix(file, "-wal");
    if (sizeOrZero(wal) == 0) {
        return settlement;
    }
    const StoreFileLock lock(file);
    if (lock.state() != StoreFileLock::State::Held) {
        // In use: whoever has it open judged it when they opened it, and is writing it now.
        // Unavailable: the file cannot be written, so neither could a log be replayed into it.
        return settlement;
    }
    const LogJudgement judgement = judgeStoreLog(lock.readStart(kStoreHeaderBytes), wal);
    if (judgement.verdict != LogJudgement::Verdict::Foreign) {
        return settlement;
    }
    settlement.problem = judgement.problem;
    // The index describes the log it came with, so it goes with it; the store file stays.
    constexpr int kAttempts = 20;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const fs::path target = damagedPathFor(file, when);
        const int error = renameNoReplace(wal, withSuffix(target, "-wal"));
        if (error == EEXIST && attempt + 1 < kAttempts) {
            continue;
        }
        if (error != 0) {
            settlement.outcome = LogSettlement::Outcome::CouldNotMove;
            settlement.error = wal.string() + " could not be moved (" + std::strerror(error) + ")";
            return settlement;
        }
        settlement.outcome = LogSettlement::Outcome::MovedAside;
        settlement.movedTo = withSuffix(target, "-wal");
        const fs::path index = withSuffix(file, "-shm");
        std::error_code ec;
        if (fs::exists(fs::symlink_status(index, ec)) &&
            renameNoReplace(index, withSuffix(target, "-shm")) != 0) {
            // An index without its log is rebuilt by SQLite; leaving it would only mislead.
            fs::remove(index, ec);
        }
        return settlement;
    }
    return settlement;
}

fs::path damagedPathFor(const fs::path& file, const std::tm& when) {
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &when);
    const std::string base = file.filename().string() + ".damaged-" + stamp;
    auto taken = [&](const fs::path& candidate) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec))) {
            return true;
        }
        for (std::string_view suffix : kStoreCompanionSuffixes) {
            if (fs::exists(fs::symlink_status(withSuffix(candidate, suffix), ec))) {
                return true;
            }
        }
        return false;
    };
    fs::path candidate = file.parent_path() / base;
    for (int counter = 2; taken(candidate); ++counter) {
        candidate = file.parent_path() / (base + "-" + std::to_string(counter));
    }
    return candidate;
}

MoveAsideResult moveStoreAside(const fs::path& file, const std::tm& when,
                               const std::optional<StoreFileId>& expected) {
    MoveAsideResult result;
    std::optional<StoreFileId> current = fileIdOf(file);
    if (current != expected) {
        result.replacedMeanwhile = true;
        return result;
    }
    // Another copy of the game may pick the same name at the same moment; the no-replace rename
    // makes the loser take the next counter instead of overwriting.
    constexpr int kAttempts = 20;
    fs::path target;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        target = damagedPathFor(file, when);
        int error = current ? renameNoReplace(file, target) : 0;
        if (error == 0) {
            break;
        }
        if (error == ENOENT) {
            result.replacedMeanwhile = true;
            return result;
        }
        if (error != EEXIST || attempt + 1 == kAttempts) {
            result.error = file.string() + " could not be renamed (" + std::strerror(error) + ")";
            return result;
        }
    }
    for (std::string_view suffix : kStoreCompanionSuffixes) {
        fs::path from = withSuffix(file, suffix);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec))) {
            continue;
        }
        if (int error = renameNoReplace(from, withSuffix(target, suffix)); error != 0 && error != ENOENT) {
            // Left behind, a stale log would be read into the fresh store: refuse to start one.
            result.movedTo = target;
            result.error = from.string() + " could not be moved (" + std::strerror(error) + ")";
            return result;
        }
    }
    // With the store file gone, the log is what was kept, so that is the path to show.
    result.movedTo = current ? target : withSuffix(target, "-wal");
    return result;
}

}  // namespace tv
