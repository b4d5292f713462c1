#pragma once
// Looking at a store file before trusting it, and putting a damaged one out of the way without
// losing a byte of it.
#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/store_file_lock.hpp"

namespace tv {

/// The files SQLite keeps beside a store; they belong to it and move with it.
inline constexpr std::array<std::string_view, 3> kStoreCompanionSuffixes = {"-wal", "-shm", "-journal"};

/// What a look at a store file found.
struct StoreFileCheck {
    enum class Verdict {
        Missing,  ///< no file yet: a fresh store is made
        Usable,   ///< a sound store; `values` holds every preference in it
        Damaged,  ///< not a store we can trust; `problem` says why
        Busy,     ///< locked by another program, or this one ran short of memory: try again later
    };
    Verdict verdict = Verdict::Missing;
    std::string problem;
    std::vector<std::pair<std::string, int>> values;
    std::optional<StoreFileId> id;  ///< the file looked at, when there was one
};

/// Reads `file` through a read-only connection, leaving its bytes as they are: SQLite header,
/// integrity check, table layout, and every value a 32-bit integer under a key of valid UTF-8
/// text. The log and index SQLite makes beside the file for the look are removed again when the
/// player had none: the look leaves no file behind.
StoreFileCheck checkStoreFile(const std::filesystem::path& file);

/// What became of a write-ahead log found beside a store before it was opened.
struct LogSettlement {
    enum class Outcome {
        Kept,          ///< none there, the store's own, or in use by a running copy of the game
        MovedAside,    ///< another file's log: renamed to `movedTo`, unread
        CouldNotMove,  ///< another file's log that could not be renamed; `error` says why
    };
    Outcome outcome = Outcome::Kept;
    std::string problem;  ///< why the log is not the store's, when it is not
    std::optional<std::filesystem::path> movedTo;
    std::string error;
};

/// Looks at the log beside `file` before SQLite would replay it (see store_wal.hpp), while no
/// connection can open the store, and moves a log that does not belong to the store to
/// damagedPathFor(file, when) + "-wal", with its index. A store in use elsewhere is left alone.
LogSettlement settleStoreLog(const std::filesystem::path& file, const std::tm& when);

/// The first name of the form `<name>.damaged-YYYYMMDD-HHMMSS` (then `-2`, `-3`, ...) beside
/// `file` that neither it nor its companions use yet. `when` is local time.
std::filesystem::path damagedPathFor(const std::filesystem::path& file, const std::tm& when);

/// Outcome of moving a damaged store out of the way.
struct MoveAsideResult {
    std::optional<std::filesystem::path> movedTo;  ///< where the store file (or its lone log) went
    bool replacedMeanwhile = false;                ///< the path no longer names the file that was checked
    std::string error;                             ///< empty when the store and all its companions moved
};

/// Renames `file` and its companions to damagedPathFor(file, when), never over an existing file.
/// When `expected` is given and the path now names another file, nothing moves.
MoveAsideResult moveStoreAside(const std::filesystem::path& file, const std::tm& when,
                               const std::optional<StoreFileId>& expected);

}  // namespace tv
