/*
 * Serves preferences from a map in memory and hands changes to a StoreWriter, which owns the way
 * to the file. Opening settles the log beside the store, checks the file, moves a damaged one
 * aside, loads the values and only then opens the writer. When a step cannot be completed the
 * writer stays null, and that null is what makes the store memory-only: reads and writes go on
 * working, but nothing is saved. The recovery members filled along the way decide which notice the
 * player sees.
 */
#include "platform/store/pref_store.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/core/utf8.hpp"
#include "platform/store/store_recovery.hpp"
#include "platform/store/store_writer.hpp"

namespace tv {
namespace {

namespace fs = std::filesystem;

// How long closing waits for the file to take what still waits: as long as a second copy of the
// game ever waits for the other's lock.
constexpr std::chrono::milliseconds kClosingPatience{2000};

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// Paths are shown to the player and written to logs and reports: valid UTF-8 whatever the bytes.
std::string shown(const fs::path& path) {
    return validUtf8(path.string());
}

// saveProblem() returns a reference, so the empty answer needs an object that outlives the call.
const std::string kNoProblem;

}  // namespace

PrefStore::PrefStore(fs::path file, LogSink log) : file_(std::move(file)), log_(std::move(log)) {}

// A memory-only store has no writer and closes at once, without a log line.
PrefStore::~PrefStore() {
    if (writer_ && !writer_->flush(kClosingPatience)) {
        log("prefs: " + std::to_string(writer_->waiting()) + " preference(s) could not be saved to " +
            shown(file_) + " before closing (" + writer_->problem() + ")");
    }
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
    // openFile() is not called here, so there is no writer and no notice.
    return std::unique_ptr<PrefStore>(new PrefStore({}, {}));
}

// Every way out of here leaves a usable store: either the writer is open or fallBackToMemory() has
// run. A look that ends in Busy or LookAgain starts over from the log, since the file may be a
// different one by then.
void PrefStore::openFile() {
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            fallBackToMemory("the folder " + shown(folder) + " could not be created (" + ec.message() + ")");
            return;
        }
    }
    // Another copy of the game can lock the file, or replace it, while we look; a few fresh looks
    // settle that.
    constexpr int kAttempts = 3;
    // Stands when the looks ended in LookAgain; a Busy check puts its own reason here.
    std::string passingTrouble = "it was replaced while being checked";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Must come before the check: SQLite reads a log beside the store when it opens it, so a
        // foreign one would colour the verdict.
        if (!settleLog()) {
            return;  // already in memory, with the notice set
        }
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
            // Nothing read from a file that was moved aside may enter the fresh store.
            check.values.clear();
        }
        // Loaded before the writer opens, so if that fails the game still has its saved values for
        // this run.
        for (auto& [key, value] : check.values) {
            values_.insert_or_assign(std::move(key), value);
        }
        std::string error;
        if (!openWriter(error)) {
            fallBackToMemory(shown(file_) + " could not be opened for writing (" + error + ")");
            return;
        }
        // A moved store takes precedence here; announceRecovery() itself adds the sentence about a
        // moved log, so both cases still give one notice.
        if (movedAside_) {
            announceRecovery(
                "Your saved progress could not be read, so the game starts afresh; the old file was kept "
                "as " +
                shown(*movedAside_) + ".");
        } else if (foreignLogAside_) {
            announceRecovery({});
        }
        return;
    }
    // No look got as far as loading, so the map is empty and getInt() answers with its defaults
    // for this run.
    fallBackToMemory(shown(file_) + " could not be read just now (" + passingTrouble + ")");
}

// A log beside the store that was written for another file must not be replayed into it.
bool PrefStore::settleLog() {
    const LogSettlement settled = settleStoreLog(file_, localNow());
    if (settled.outcome == LogSettlement::Outcome::Kept) {
        return true;
    }
    if (settled.outcome == LogSettlement::Outcome::CouldNotMove) {
        log("prefs: the log beside " + shown(file_) + " is not its own (" + settled.problem + "); " +
            validUtf8(settled.error));
        // Set before falling back, because a non-empty problem without a movedAside_ path selects
        // the "left untouched" wording.
        damagedProblem_ = settled.problem;
        fallBackToMemory(validUtf8(settled.error));
        return false;
    }
    foreignLogAside_ = settled.movedTo;
    log("prefs: the log beside " + shown(file_) + " is not its own (" + settled.problem + "); moved it to " +
        shown(*foreignLogAside_) + " without reading it");
    return true;
}

// The sinks capture this, which stays valid because a store is created on the heap and can be
// neither copied nor moved.
bool PrefStore::openWriter(std::string& error) {
    StoreWriter::Sinks sinks;
    sinks.log = [this](const std::string& line) { log(line); };
    sinks.notice = [this](const std::string& notice) { announce(notice); };
    writer_ = StoreWriter::open(file_, std::move(sinks), error);
    return writer_ != nullptr;
}

// Passes on the identity noted by the check, so that only the file that was judged gets moved. If
// another has taken its place, LookAgain is returned with no member changed.
PrefStore::Recovery PrefStore::recover(const StoreFileCheck& check) {
    MoveAsideResult moved = moveStoreAside(file_, localNow(), check.id);
    if (moved.replacedMeanwhile) {
        return Recovery::LookAgain;
    }
    // Recorded even when there is an error: the store file may have moved while its log did not,
    // and the notice must then name the new place.
    movedAside_ = moved.movedTo;
    damagedProblem_ = check.problem;
    if (!moved.error.empty()) {
        log("prefs: " + shown(file_) + " cannot be used: " + check.problem + "; " + moved.error);
        fallBackToMemory(validUtf8(moved.error));
        return Recovery::GaveUp;
    }
    log("prefs: " + shown(file_) + " cannot be used: " + check.problem + "; moved it to " +
        shown(*movedAside_) + " and started a fresh store");
    return Recovery::MovedAside;
}

// Call it after movedAside_, damagedProblem_ and foreignLogAside_ are set, since they choose the
// wording. Dropping the writer turns later setInt() calls into memory-only changes; values already
// loaded stay.
void PrefStore::fallBackToMemory(const std::string& reason) {
    writer_.reset();
    log("prefs: keeping preferences in memory only: " + reason);
    if (movedAside_) {
        announceRecovery("Your saved progress could not be read and was kept as " + shown(*movedAside_) +
                         "; progress will not be saved this session because " + reason + ".");
    } else if (!damagedProblem_.empty()) {
        announceRecovery("Your saved progress could not be read and was left untouched at " + shown(file_) +
                         "; progress will not be saved this session because " + reason + ".");
    } else {
        announceRecovery("Progress will not be saved this session because " + reason + ".");
    }
}

// The one line shown at start, led by the word on a set-aside log when there was one.
void PrefStore::announceRecovery(std::string notice) {
    // The notice is empty when a moved log is the only news; then the log sentence stands alone.
    if (foreignLogAside_) {
        const std::string logNotice =
            "A log file beside your saved progress did not belong to it, so it was not read; it was kept "
            "as " +
            shown(*foreignLogAside_) + ".";
        notice = notice.empty() ? logNotice : logNotice + " " + notice;
    }
    notice_ = validUtf8(notice);
    notices_.push_back(*notice_);
}

// Messages from the writer join the list but leave notice_, the recovery notice, as it was.
void PrefStore::announce(const std::string& notice) {
    notices_.push_back(validUtf8(notice));
}

int PrefStore::getInt(std::string_view key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool PrefStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Memory is updated first, so getInt() sees the new value at once, whether or not the file takes
// it.
void PrefStore::setInt(std::string_view key, int value) {
    if (auto found = values_.find(key); found != values_.end()) {
        found->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (!writer_) {
        return;
    }
    // Stored, such a key would make the whole file unreadable as text at the next start.
    if (!isValidUtf8(key)) {
        // The insertion succeeds only the first time, so a key set every frame is logged once.
        if (unsavable_.emplace(key).second) {
            log("prefs: the key \"" + validUtf8(key) +
                "\" is not valid UTF-8 text, so it is kept for this run only");
        }
        return;
    }
    writer_->write(key, value);
}

void PrefStore::retryUnsaved() {
    if (writer_) {
        writer_->retry();
    }
}

// Without a writer nothing can be waiting, so a memory-only store answers true.
bool PrefStore::flush(std::chrono::milliseconds patience) {
    return !writer_ || writer_->flush(patience);
}

const std::string& PrefStore::saveProblem() const {
    return writer_ ? writer_->problem() : kNoProblem;
}

std::size_t PrefStore::unsavedCount() const {
    return writer_ ? writer_->waiting() : 0;
}

std::vector<std::pair<std::string, int>> PrefStore::all() const {
    // The map has no order of its own; its keys are unique, so sorting the pairs never comes down
    // to comparing values.
    std::vector<std::pair<std::string, int>> entries(values_.begin(), values_.end());
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string PrefStore::keyWithNumber(std::string_view prefix, int n) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits));
    key.append(prefix);
    key.append(digits, end);
    return key;
}

void PrefStore::log(const std::string& line) const {
    const std::string text = validUtf8(line);
    if (log_) {
        log_(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace tv
