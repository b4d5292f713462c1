#pragma once
// The game's persistent preferences: named 32-bit integers kept in one SQLite file.
#include <chrono>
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

namespace tv {

struct StoreFileCheck;
class StoreWriter;

/// Named signed 32-bit integers that outlive the run. Reads come from memory; a write goes to the
/// file before setInt returns whenever the file takes it, and never waits for it: a change the
/// file cannot take now (another program holds its lock, the disk is full) waits in memory and is
/// written by retryUnsaved(), a later write or the close, and the player is told when saving
/// fails. Keys are case-sensitive UTF-8 text, values are never deleted. Used from one thread;
/// several stores (or several copies of the game) may share one file.
class PrefStore {
  public:
    /// Receives one line per event worth a log entry (recovery, failed writes); always valid UTF-8.
    using LogSink = std::function<void(const std::string&)>;

    /// Opens or creates the store at `file`, creating its folder when needed. Never fails: a
    /// damaged file, or a log beside it that is not its own, is moved aside and a fresh store
    /// started; when no file can be written the store lives in memory for this run.
    /// recoveryNotice() tells the player either way. Log lines go to stderr.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
    /// As open(file), with log lines going to `log` instead of stderr.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, LogSink log);
    /// A store that keeps nothing beyond this run (headless runs, tests of other modules).
    static std::unique_ptr<PrefStore> inMemory();

    /// Writes what still waits, waiting up to 2 s for the file, and logs what could not be saved.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// The value under `key`, or `defaultValue` when the key was never written. No allocation.
    int getInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`. A key that is not valid UTF-8 is kept for this run only.
    void setInt(std::string_view key, int value);
    /// True when `key` was ever written.
    bool hasKey(std::string_view key) const;
    /// Every key with its value, sorted by key (byte order).
    std::vector<std::pair<std::string, int>> all() const;

    /// Writes the changes that wait, if the file takes them now; never waits. The engine calls
    /// it once a frame; it costs a comparison when nothing waits.
    void retryUnsaved();
    /// Waits at most `patience` for the changes that wait to reach the file (for the end of a
    /// run); true when nothing waits any more.
    bool flush(std::chrono::milliseconds patience);

    /// One line for the player when this run could not use the stored file as it was; empty otherwise.
    const std::optional<std::string>& recoveryNotice() const { return notice_; }
    /// Every line for the player this run, oldest first: the recovery notice, then saving that
    /// fails and saving that works again.
    const std::vector<std::string>& notices() const { return notices_; }
    /// While writes fail: why, in a few words ("the disk is full"); empty otherwise.
    const std::string& saveProblem() const;
    /// Where a damaged store file was moved this run, if it was.
    std::optional<std::filesystem::path> movedAsidePath() const { return movedAside_; }
    /// False when the store lives in memory only and nothing will survive the run.
    bool persistent() const { return writer_ != nullptr; }
    /// The file this store was opened on (empty for inMemory()).
    const std::filesystem::path& file() const { return file_; }
    /// Keys whose latest value has not reached the file yet; normally 0.
    std::size_t unsavedCount() const;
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
    bool settleLog();
    bool openWriter(std::string& error);
    enum class Recovery { MovedAside, LookAgain, GaveUp };
    Recovery recover(const StoreFileCheck& check);
    void fallBackToMemory(const std::string& reason);
    void announceRecovery(std::string notice);
    void announce(const std::string& notice);
    void log(const std::string& line) const;

    std::filesystem::path file_;
    LogSink log_;
    ValueMap values_;
    std::set<std::string, std::less<>> unsavable_;  ///< keys that are not UTF-8: never written
    std::unique_ptr<StoreWriter> writer_;
    std::optional<std::string> notice_;
    std::vector<std::string> notices_;
    std::optional<std::filesystem::path> movedAside_;
    std::optional<std::filesystem::path> foreignLogAside_;  ///< where a log that was not the store's went
    std::string damagedProblem_;                            ///< why the stored file was unusable, when it was
};

}  // namespace tv
