#pragma once
// The game's persistent preferences: named 32-bit integers kept in one SQLite file.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tv {

struct StoreFileCheck;

/// Named signed 32-bit integers that outlive the run. Reads come from memory; every write goes to
/// the file before setInt returns. Keys are case-sensitive text, values are never deleted. Used
/// from one thread; several stores (or several copies of the game) may share one file.
class PrefStore {
  public:
    /// Receives one line per event worth a log entry (recovery, failed writes).
    using LogSink = std::function<void(const std::string&)>;

    /// Opens or creates the store at `file`, creating its folder when needed. Never fails: a
    /// damaged file is moved aside and a fresh store started; when no file can be written the
    /// store lives in memory for this run. recoveryNotice() tells the player either way. Log
    /// lines go to stderr.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    /// As open(file), with log lines going to `log` instead of stderr.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, LogSink log);
    /// A store that keeps nothing beyond this run (headless runs, tests of other modules).
    static std::unique_ptr<PrefStore> inMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The value under `key`, or `defaultValue` when the key was never written. No allocation.
    int getInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`; it is in the file when this returns (a write that fails is
    /// logged and retried with the next write and on close).
    void setInt(std::string_view key, int value);
    /// True when `key` was ever written.
    bool hasKey(std::string_view key) const;
    /// Every key with its value, sorted by key (byte order).
    std::vector<std::pair<std::string, int>> all() const;

    /// One line for the player when this run could not use the stored file as it was; empty otherwise.
    const std::optional<std::string>& recoveryNotice() const { return notice_; }
    /// Where a damaged store file was moved this run, if it was.
    std::optional<std::filesystem::path> movedAsidePath() const { return movedAside_; }
    /// False when the store lives in memory only and nothing will survive the run.
    bool persistent() const { return db_ != nullptr; }
    /// The file this store was opened on (empty for inMemory()).
    const std::filesystem::path& file() const { return file_; }
    /// Keys whose latest value has not reached the file yet because a write failed; normally 0.
    std::size_t unsavedCount() const { return unsaved_.size(); }
    /// Replaces the log destination; an empty sink sends lines to stderr.
    void setLogSink(LogSink log) { log_ = std::move(log); }

    /// `prefix` followed by `n` in plain decimal: ("FirstAttempt", 12) gives "FirstAttempt12".
    static std::string keyWithNumber(std::string_view prefix, int n);

  private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using ValueMap = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

    PrefStore(std::filesystem::path file, LogSink log);
    void openFile();
    bool openConnection(std::string& error);
    void closeConnection();
    enum class Recovery { MovedAside, LookAgain, GaveUp };
    Recovery recover(const StoreFileCheck& check);
    void fallBackToMemory(const std::string& reason);
    bool writeRow(std::string_view key, int value);
    void saveUnsaved();
    void log(const std::string& line) const;

    std::filesystem::path file_;
    LogSink log_;
    ValueMap values_;
    std::set<std::string, std::less<>> unsaved_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::optional<std::string> notice_;
    std::optional<std::filesystem::path> movedAside_;
    std::string damagedProblem_;  ///< why the stored file was unusable, when it was
};

}  // namespace tv
