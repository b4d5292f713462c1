/*
 * Keeps a list of the store files this program has open, and uses SQLite's own lock range to find
 * out whether anyone else has one open. StoreFileLock consults the list before it opens a
 * descriptor, so connections must be noted on opening and on closing for its answer to hold.
 */
#include "platform/store/store_file_lock.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace tv {
namespace {

// SQLite's unix build locks bytes of the store file from 1 GiB on, whatever the file's size: the
// pending byte, the reserved byte, then 510 bytes that readers share.
constexpr off_t kPendingByte = 0x40000000;
// The shared range runs from byte 1073741826 to 1073742335; locking bytes past the end of a file
// is allowed and does not grow it.
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

struct OpenStores {
    std::mutex mutex;
    // Two connections to one file make two equal entries; closing one erases a single entry, so
    // the file still counts as open.
    std::vector<StoreFileId> ids;  // one entry per connection; a handful at most
};

OpenStores& openStores() {
    static OpenStores stores;
    return stores;
}

}  // namespace

void noteStoreOpened(const StoreFileId& id) {
    OpenStores& stores = openStores();
    std::lock_guard<std::mutex> hold(stores.mutex);
    stores.ids.push_back(id);
}

void noteStoreClosed(const StoreFileId& id) {
    OpenStores& stores = openStores();
    std::lock_guard<std::mutex> hold(stores.mutex);
    if (auto found = std::find(stores.ids.begin(), stores.ids.end(), id); found != stores.ids.end())
        stores.ids.erase(found);
}

bool storeOpenHere(const StoreFileId& id) {
    OpenStores& stores = openStores();
    std::lock_guard<std::mutex> hold(stores.mutex);
    return std::find(stores.ids.begin(), stores.ids.end(), id) != stores.ids.end();
}

StoreFileLock::StoreFileLock(const std::filesystem::path& storeFile) {
    struct stat info {};
    // stat needs no descriptor, so a file in use here is recognised without an open and close that
    // would cancel SQLite's locks.
    if (::stat(storeFile.c_str(), &info) == 0 && storeOpenHere(StoreFileId{info.st_dev, info.st_ino})) {
        state_ = State::InUse;
        return;
    }
    fd_ = ::open(storeFile.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0)
        return;
    // Zeroed because open-file-description locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kSharedFirst;
    lock.l_len = kSharedSize;
    if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0)
        state_ = State::Held;
    else if (errno == EAGAIN || errno == EACCES)
        state_ = State::InUse;
}

StoreFileLock::~StoreFileLock() {
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

std::string StoreFileLock::readStart(std::size_t size) const {
    std::string bytes;
    if (state_ != State::Held)
        return bytes;
    bytes.resize(size);
    // pread may return fewer bytes than asked, or -1; the string shrinks to what arrived, or to
    // nothing.
    const ssize_t got = ::pread(fd_, bytes.data(), size, 0);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

}  // namespace tv
