#pragma once
// Proof that no connection, in any program, has a store open.
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tv {

/// Which file a path named when it was looked at, so that a file another copy of the game put in
/// its place meanwhile is never mistaken for it.
struct StoreFileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const StoreFileId&) const = default;
};

/// This program's own connections to store files. Closing any descriptor of a file cancels every
/// lock this program's SQLite connections hold on it, so a file listed here is never opened or
/// read around SQLite.
void noteStoreOpened(const StoreFileId& id);
/// Undoes one noteStoreOpened(id).
void noteStoreClosed(const StoreFileId& id);
/// True while this program has a connection to the file.
bool storeOpenHere(const StoreFileId& id);

/// Takes, without waiting, the lock SQLite's last connection takes before it cleans up after a
/// store: a write lock on the range of the store file that every connection holds shared while it
/// has the file open in log mode, and that every new connection must share before it reads. While
/// it is held no connection has the store's log open and none can open it (SQLite reports the
/// store busy and waits), so the log and index beside the store can be judged, moved or removed
/// safely. It is an open-file-description lock, so it also sees connections of this program.
class StoreFileLock {
  public:
    enum class State {
        Held,         ///< nobody has the store open, and nobody will until this is released
        InUse,        ///< a connection has the store open right now
        Unavailable,  ///< the file cannot be opened for writing or locked; nothing is known
    };

    /// Tries once and never waits. A file this program has open is InUse without being touched.
    explicit StoreFileLock(const std::filesystem::path& storeFile);
    /// Releases the lock.
    ~StoreFileLock();
    StoreFileLock(const StoreFileLock&) = delete;
    StoreFileLock& operator=(const StoreFileLock&) = delete;

    State state() const { return state_; }
    /// Up to `size` bytes from the start of the file, read through the locked descriptor; empty
    /// unless Held.
    std::string readStart(std::size_t size) const;

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace tv
