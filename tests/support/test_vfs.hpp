#pragma once
// A disk for the store tests that can be made full on demand, and that counts how often SQLite
// slept waiting for a lock. It wraps the default SQLite file system and is made the default
// while it lives, so every connection the code under test opens goes through it.
#include <sqlite3.h>

#include <atomic>
#include <cstddef>

namespace tv::test {

class TestVfs {
  public:
    TestVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tv-test";
        vfs_.szOsFile = static_cast<int>(kRealOffset) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &TestVfs::open;
        vfs_.xSleep = &TestVfs::sleep;
        vfs_.pNext = nullptr;
        instance() = this;
        sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
    }
    ~TestVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, /*makeDflt=*/1);
        instance() = nullptr;
    }
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    /// While true, every write to a file fails as it would on a full disk.
    void setDiskFull(bool full) { diskFull_ = full; }
    /// Times SQLite slept (its busy wait does) since the last reset.
    int sleeps() const { return sleeps_; }
    void resetSleeps() { sleeps_ = 0; }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static constexpr std::size_t kRealOffset = (sizeof(File) + 15) / 16 * 16;

    static TestVfs*& instance() {
        static TestVfs* current = nullptr;
        return current;
    }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // Every call goes to the real file; writes fail while the disk is "full". Version 2: no
    // memory-mapped reads, which would go around xRead.
    static sqlite3_io_methods makeMethods() {
        sqlite3_io_methods methods{};
        methods.iVersion = 2;
        methods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        methods.xRead = [](sqlite3_file* f, void* into, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xRead(real(f), into, amount, offset);
        };
        methods.xWrite = [](sqlite3_file* f, const void* from, int amount, sqlite3_int64 offset) {
            if (instance() && instance()->diskFull_)
                return SQLITE_FULL;
            return real(f)->pMethods->xWrite(real(f), from, amount, offset);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        methods.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        methods.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
        methods.xUnlock = [](sqlite3_file* f, int level) {
            return real(f)->pMethods->xUnlock(real(f), level);
        };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        };
        methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
        };
        return methods;
    }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<TestVfs*>(vfs->pAppData);
        auto* wrapped = reinterpret_cast<File*>(file);
        wrapped->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
        wrapped->base.pMethods = nullptr;
        const int code = self->real_->xOpen(self->real_, name, wrapped->real, flags, outFlags);
        if (wrapped->real->pMethods)
            wrapped->base.pMethods = &self->methods_;
        return code;
    }

    static int sleep(sqlite3_vfs* vfs, int microseconds) {
        auto* self = static_cast<TestVfs*>(vfs->pAppData);
        ++self->sleeps_;
        return self->real_->xSleep(self->real_, microseconds);
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_ = makeMethods();
    std::atomic<bool> diskFull_{false};
    std::atomic<int> sleeps_{0};
};

}  // namespace tv::test
