/*
 * Opens connections and runs SQL on them, with owning handles that clean up on every return. Both
 * exec and queryText compile through prepare and, when it comes back empty, read the reason from
 * the connection, so no other SQLite call may come between.
 */
#include "platform/store/store_sqlite.hpp"

namespace tv::store_sqlite {

OpenResult openDb(const std::filesystem::path& file, int flags) {
    OpenResult result;
    sqlite3* raw = nullptr;
    result.code = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it is owned before the code
    // is checked.
    result.db.reset(raw);
    if (result.code != SQLITE_OK) {
        result.error = raw ? describeError(raw, result.code) : std::string(sqlite3_errstr(result.code));
        result.db.reset();
        return result;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return result;
}

Statement prepare(sqlite3* db, std::string_view sql, unsigned flags) {
    sqlite3_stmt* raw = nullptr;
    // The null tail pointer drops anything after the first statement, so exec runs only that one.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

int exec(sqlite3* db, std::string_view sql) {
    Statement statement = prepare(db, sql);
    if (!statement) {
        return sqlite3_errcode(db);
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement.get());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string queryText(sqlite3* db, std::string_view sql, int* code) {
    std::string text;
    Statement statement = prepare(db, sql);
    int rc = statement ? sqlite3_step(statement.get()) : sqlite3_errcode(db);
    if (rc == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement.get(), 0);
        if (value) {
            // The byte count is asked for after the text, so it measures the UTF-8 form.
            text.assign(reinterpret_cast<const char*>(value),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0)));
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row counts as success: only `code` tells an empty result from a failure.
        rc = SQLITE_OK;
    }
    if (code) {
        *code = rc;
    }
    return text;
}

std::string describeError(sqlite3* db, int code) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    std::string name = sqlite3_errstr(code);
    // A plain SQLITE_BUSY gives "database is locked" twice, so it is returned once.
    if (message == name) {
        return message;
    }
    return message + " (" + name + ")";
}

}  // namespace tv::store_sqlite
