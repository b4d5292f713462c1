#pragma once
// Small owning wrappers around SQLite handles, shared by the store and its recovery checks.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tv::store_sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// The one table of the store; keys are compared byte for byte, so they are case-sensitive.
inline constexpr std::string_view kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";
inline constexpr std::string_view kUpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
inline constexpr std::string_view kSelectAllSql = "SELECT key, value FROM prefs";

/// How long a second copy of the game waits for the other's write lock, milliseconds. Writes hold
/// it for microseconds, so running out means something is badly stuck, not merely busy.
inline constexpr int kBusyTimeoutMs = 2000;

/// Opens `file` with `flags` (plus extended result codes). On failure `db` is empty and `error` says why.
struct OpenResult {
    Db db;
    int code = SQLITE_OK;
    std::string error;
};
OpenResult openDb(const std::filesystem::path& file, int flags);

/// Prepares one statement; empty on failure (the reason is in sqlite3_errmsg).
Statement prepare(sqlite3* db, std::string_view sql, unsigned flags = 0);

/// Runs statements that return no rows we need; returns the SQLite result code.
int exec(sqlite3* db, std::string_view sql);

/// The first column of the first row of `sql` as text; empty when there is no row or on error.
std::string queryText(sqlite3* db, std::string_view sql, int* code = nullptr);

/// "message (code name)" for the last error on `db`.
std::string describeError(sqlite3* db, int code);

}  // namespace tv::store_sqlite
