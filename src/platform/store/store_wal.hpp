#pragma once
// Telling the store's own write-ahead log from one that only sits beside it.
//
// SQLite replays whatever valid log it finds next to a database, and nothing in a log says which
// database it was written for: another store's log, or this store's log left by a later run
// beside an older backup of the file, would be replayed into a state that never existed. So
// every transaction the store writes also marks the database header: its user version becomes a
// fresh random mark and its application id keeps the mark it replaced. Every transaction in the
// log therefore carries a header page, and the marks in them form a line from the mark the store
// file had when the log was begun to the latest. The log belongs to the file only when the file's
// own mark is on that line: the one it was begun from, or one a checkpoint has since copied in.
// A log without a single header page shows nothing of where it was written and is not replayed.
// Stores from before the marks carry 0, as do their logs, and cannot be told apart from each other.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tv {

/// Bytes of the database header that judging a log needs.
inline constexpr std::size_t kStoreHeaderBytes = 100;

/// Marks the write transaction open on `db` (after BEGIN IMMEDIATE, before COMMIT) as the next
/// on the store's line, with `fresh` (never 0) as its mark. Returns the SQLite result code.
int markTransaction(sqlite3* db, std::uint32_t fresh);

/// The mark in a database header (`header` holds its first kStoreHeaderBytes bytes); 0 when the
/// store was never marked.
std::uint32_t storeMark(std::string_view header);

/// What a log beside a store means for it.
struct LogJudgement {
    enum class Verdict {
        NothingToReplay,  ///< no log, or none SQLite would replay a transaction from
        Belongs,          ///< this store's own log: replaying it is right
        Foreign,          ///< written for another file, or for another state of this one
    };
    Verdict verdict = Verdict::NothingToReplay;
    std::string problem;  ///< why a Foreign log cannot be this store's
};

/// Judges the log at `wal` against the store whose header starts `storeHeader`. Reads only the
/// transactions SQLite would replay, checking frames exactly as SQLite does.
LogJudgement judgeStoreLog(std::string_view storeHeader, const std::filesystem::path& wal);

}  // namespace tv
