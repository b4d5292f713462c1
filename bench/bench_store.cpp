// Preference store: a cached read and a durable write, each against its target and a bare-SQLite
// baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <stdlib.h>
#include "bench_summary.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/pref_store.hpp"

namespace {

namespace fs = std::filesystem;

// The two targets are in different units because their figures come from different places: the
// cached read is compared with the reporter's mean in nanoseconds, both kinds of write with
// CallTimer's median in microseconds. The comparisons in main are strict, so a figure equal to its
// target misses it.
constexpr double kReadTargetNs = 100.0;
constexpr double kWriteTargetUs = 100.0;

// The keys a running game holds, roughly: settings, progress, mailboxes, per-car and per-level flags.
std::vector<std::string> gameKeys() {
    // The 21 plain names here and the 2 x 20 numbered ones below make 61 keys, so the loops that
    // walk the list come back to the same key every 61 calls.
    std::vector<std::string> keys = {"OneWayLevels",
                                     "TwoWayLevels",
                                     "TimeLeftLevels",
                                     "RaceModeLevels",
                                     "SelectedVehicle",
                                     "TotalScore",
                                     "GameScore",
                                     "CompleteScore",
                                     "DoubleScore",
                                     "UnlockedOneWayModeLevels",
                                     "UnlockedTwoWayModeLevels",
                                     "Nextbtn",
                                     "Ftime",
                                     "Controls",
                                     "SoundControl",
                                     "VibrationControl",
                                     "playServicescheck",
                                     "RewardAdCallDB",
                                     "RewardWacthed",
                                     "CurrentLevel",
                                     "TrackNumber"};
    for (int i = 0; i < 20; ++i) {
        keys.push_back(tv::PrefStore::keyWithNumber("SelectedVehicle", i));
        keys.push_back(tv::PrefStore::keyWithNumber("FirstAttempt", i));
    }
    return keys;
}

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tv_bench_store_XXXXXX").string();
        // mkdtemp replaces the six X's in place and creates the directory, so it needs a writable
        // buffer; the pattern is the finished path only once the call has succeeded.
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The overload with an error code reports a failed deletion through ec, which is ignored,
        // so that a file that cannot be removed does not raise a filesystem error out of a
        // destructor.
        fs::remove_all(path_, ec);
    }
    fs::path file(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

ScratchFolder& scratch() {
    // Created at the first call and removed at normal program exit. The library may call a
    // benchmark function several times while it looks for an iteration count, and all those calls
    // share this folder, so a benchmark can find its database already there.
    static ScratchFolder folder;
    return folder;
}

std::map<std::string, double>& medianUs() {
    // Filled by CallTimer::report and read by main after the run, keyed by the label given to
    // report and not by the benchmark's registered name. When a benchmark function is called more
    // than once, the last call's median replaces the earlier ones.
    static std::map<std::string, double> medians;
    return medians;
}

// Per-call times, so that the figure reported is the median call rather than the mean, which
// the occasional checkpoint would pull up.
class CallTimer {
  public:
    explicit CallTimer(benchmark::State& state) {
        // Room for one sample per iteration of this run, so the vector does not have to grow while
        // the loop is going.
        samples_.reserve(static_cast<std::size_t>(state.max_iterations));
    }
    template <typename Call>
    void time(Call call) {
        auto start = std::chrono::steady_clock::now();
        call();
        // The end time is read while the argument is being worked out, before the sample is
        // stored, so storing it is not part of the sample. It does count in the library's own time
        // for the loop.
        samples_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State& state, const std::string& name) {
        if (samples_.empty()) {
            return;
        }
        // A full sort is not needed: nth_element puts in the middle position the value a sort
        // would put there. With 5 samples that is index 2; with 4 it is also index 2, the upper of
        // the two middle ones. It reorders the samples.
        std::nth_element(samples_.begin(), samples_.begin() + samples_.size() / 2, samples_.end());
        double median = samples_[samples_.size() / 2];
        state.counters["median_us"] = median;
        medianUs()[name] = median;
    }

  private:
    std::vector<double> samples_;
};

void BM_PrefStoreCachedRead(benchmark::State& state) {
    auto store = tv::PrefStore::open(scratch().file("read.sqlite"));
    const std::vector<std::string> keys = gameKeys();
    // Every key gets a value before the loop, so the timed reads ask only for keys that have been
    // set, and the writes are not timed.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store->setInt(keys[i], static_cast<int>(i));
    }
    // The views point into keys, which must stay alive and unchanged for as long as they are used.
    // Building them here keeps the conversion out of the timed loop.
    std::vector<std::string_view> views(keys.begin(), keys.end());
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(views[next]));
        next = next + 1 == views.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_PrefStoreCachedRead)->Unit(benchmark::kNanosecond);

// Baseline: the same read asked of SQLite each time, as a store without a cache would.
void BM_BareSqliteRead(benchmark::State& state) {
    const fs::path file = scratch().file("read.sqlite");
    // The returned store is a temporary, gone at the end of this statement, before the bare
    // connection below is opened.
    tv::PrefStore::open(file);  // make sure the file exists with its table
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    const std::vector<std::string> keys = gameKeys();
    std::size_t next = 0;
    for (auto _ : state) {
        // SQLITE_STATIC tells SQLite not to copy the text, so the key must outlive the step; keys
        // is const and lasts for the whole function.
        sqlite3_bind_text(select, 1, keys[next].data(), static_cast<int>(keys[next].size()), SQLITE_STATIC);
        int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
        benchmark::DoNotOptimize(value);
        // A statement that has been stepped must be reset before it can be bound again; without
        // this the next bind would be refused. The reset also ends the read.
        sqlite3_reset(select);
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    // Statements go before their connection: sqlite3_close refuses to close while one is still
    // unfinalized.
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteRead)->Unit(benchmark::kNanosecond);

// Times setInt over the game's keys, the way levels and menus write them, under `name`.
void timeStoreWrites(benchmark::State& state, tv::PrefStore& store, const std::string& name) {
    const std::vector<std::string> keys = gameKeys();
    CallTimer timer(state);
    // The value grows on every call, so no key is given the same number twice in a run: the first
    // of the 61 keys gets 1, then 62, then 123.
    int value = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        timer.time([&] {
            store.setInt(keys[next], ++value);
            store.retryUnsaved();  // what every frame does as well; nothing when nothing waits
        });
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    timer.report(state, name);
}

void BM_PrefStoreWrite(benchmark::State& state) {
    auto store = tv::PrefStore::open(scratch().file("write.sqlite"));
    timeStoreWrites(state, *store, "PrefStore write");
}
BENCHMARK(BM_PrefStoreWrite)->Unit(benchmark::kMicrosecond);

// Another program holding the file's write lock: the write must cost a frame nothing. The change
// waits in memory; the lock is released after the timed loop so that the store can close.
void BM_PrefStoreWriteWhileLocked(benchmark::State& state) {
    const fs::path file = scratch().file("locked.sqlite");
    auto store = tv::PrefStore::open(file, [](const std::string&) {});
    sqlite3* holder = nullptr;
    sqlite3_open(file.c_str(), &holder);
    // IMMEDIATE takes the write lock at once and not at the first write, so the lock is already
    // held when the first sample is timed. The store was opened before it.
    sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    timeStoreWrites(state, *store, "PrefStore write while locked");
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}
// With a fixed count the library does not search for one: a run is 2,000 writes, nearly 33 rounds
// of the keys. The count also becomes part of the benchmark's name, which does no harm since main
// finds this result by its label.
BENCHMARK(BM_PrefStoreWriteWhileLocked)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Baselines: a prepared upsert straight on SQLite, with the store's settings (WAL, synchronous
// NORMAL: survives the game being killed) and with an fsync per write (WAL, FULL: survives a power cut).
void bareWrite(benchmark::State& state, const char* synchronous, const std::string& name) {
    // The name serves as the median's label and as the file name, so each synchronous setting
    // writes to a database of its own.
    const fs::path file = scratch().file(name + ".sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr, nullptr);
    // The file may be left from an earlier call of the same benchmark, hence IF NOT EXISTS.
    // WITHOUT ROWID keeps the rows in the primary key's own tree, so that an upsert has no
    // separate index to update.
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)"
                 " WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value",
        -1, &upsert, nullptr);
    const std::vector<std::string> keys = gameKeys();
    CallTimer timer(state);
    int value = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        timer.time([&] {
            sqlite3_bind_text(upsert, 1, keys[next].data(), static_cast<int>(keys[next].size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, ++value);
            // No transaction is open, so each step commits by itself and the sample includes the
            // cost of that commit.
            sqlite3_step(upsert);
            sqlite3_reset(upsert);
        });
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
    timer.report(state, name);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void BM_BareSqliteWriteNormal(benchmark::State& state) {
    bareWrite(state, "NORMAL", "bare write NORMAL");
}
BENCHMARK(BM_BareSqliteWriteNormal)->Unit(benchmark::kMicrosecond);

void BM_BareSqliteWriteFull(benchmark::State& state) {
    bareWrite(state, "FULL", "bare write FULL");
}
BENCHMARK(BM_BareSqliteWriteFull)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    tv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Looks for the exact registered name. The two read benchmarks set neither a minimum time nor
    // an iteration count, so their names carry no suffix.
    auto mean = [&](const char* name) {
        auto found = reporter.meanNs.find(name);
        return found == reporter.meanNs.end() ? 0.0 : found->second;
    };
    auto median = [&](const char* name) {
        auto found = medianUs().find(name);
        return found == medianUs().end() ? 0.0 : found->second;
    };
    std::printf("\nPreference store against its targets:\n");
    // A figure of 0 means that the benchmark did not run, for instance because of a filter on the
    // command line, and its line is left out. With a read of 25 ns against 2,500 ns for SQLite the
    // line says 100x faster.
    if (double read = mean("BM_PrefStoreCachedRead"); read > 0) {
        std::printf(
            "  cached read     %8.1f ns   target < %.0f ns   %s; %.0fx faster than asking SQLite (%.0f ns)\n",
            read, kReadTargetNs, tv::bench::verdict(read < kReadTargetNs), mean("BM_BareSqliteRead") / read,
            mean("BM_BareSqliteRead"));
    }
    if (double write = median("PrefStore write"); write > 0) {
        std::printf(
            "  write (median)  %8.1f us   target < %.0f us   %s; %.2fx a bare SQLite upsert (%.1f us)\n",
            write, kWriteTargetUs, tv::bench::verdict(write < kWriteTargetUs),
            write / median("bare write NORMAL"), median("bare write NORMAL"));
        std::printf("  for comparison: an fsync per write (synchronous=FULL) takes %.1f us median\n",
                    median("bare write FULL"));
    }
    if (double locked = median("PrefStore write while locked"); locked > 0) {
        std::printf(
            "  write, file locked by another program (median) %8.1f us   target < %.0f us   %s "
            "(a write that waited for the lock would take SQLite's 2 s busy wait)\n",
            locked, kWriteTargetUs, tv::bench::verdict(locked < kWriteTargetUs));
    }
    return 0;
}
