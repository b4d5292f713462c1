#pragma once
// The store's one connection for writing, and what happens to a change the file cannot take now.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "platform/store/store_file_lock.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tv {

/// Writes changes to a store file, each in its own marked transaction (see store_wal.hpp), never
/// waiting for the file: when another program holds its write lock, or the disk is full, or the
/// file cannot be written for any other reason, the change waits in memory, in order, and is
/// written by the next retry or write once the file takes it. One thread only.
class StoreWriter {
  public:
    /// Where lines for the log and for the player go.
    struct Sinks {
        std::function<void(const std::string&)> log;
        std::function<void(const std::string&)> notice;
    };

    /// Opens `file` for writing, making it and its table when needed. Empty, with `error` set,
    /// when the file cannot be opened or set up.
    static std::unique_ptr<StoreWriter> open(const std::filesystem::path& file, Sinks sinks,
                                             std::string& error);
    /// Closes the connection; what still waits is not written (flush first).
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    /// Writes `value` under `key`, or keeps it waiting when changes already wait or the file does
    /// not take it now.
    void write(std::string_view key, int value);
    /// Tries once more to write what waits, unless a failing file asked for a pause; never waits.
    void retry();
    /// Tries for at most `patience`, waiting for the file's lock, until nothing waits; true then.
    bool flush(std::chrono::milliseconds patience);

    /// Keys whose latest value waits to be written.
    std::size_t waiting() const { return waiting_.size(); }
    /// Why changes wait, while writing fails ("the disk is full"); empty otherwise.
    const std::string& problem() const { return problem_; }

  private:
    using Clock = std::chrono::steady_clock;
    enum class Trouble { None, Locked, Failing };

    StoreWriter(std::filesystem::path file, Sinks sinks);
    bool setUp(sqlite3* db, std::string& error);
    int writeWaiting();
    template <typename Rows>
    int writeTransaction(const Rows& rows);
    void noteFailure(int code, std::string_view key);
    void noteSaved();
    std::uint32_t nextMark();

    std::filesystem::path file_;
    Sinks sinks_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::optional<StoreFileId> id_;
    std::map<std::string, int, std::less<>> waiting_;
    Trouble trouble_ = Trouble::None;
    Clock::time_point troubleSince_;
    Clock::time_point nextTry_;
    bool troubleLogged_ = false;
    bool troubleShown_ = false;
    std::string problem_;
    std::string lastError_;  ///< SQLite's words for the last failed write
    std::mt19937 marks_;
};

}  // namespace tv
