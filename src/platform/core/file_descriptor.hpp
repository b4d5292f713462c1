#pragma once
// An open file descriptor that closes itself.
#include <unistd.h>

namespace tv {

/// Owns one descriptor from open(2); closes it on destruction. -1 holds nothing.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    /// The descriptor, or -1.
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace tv
