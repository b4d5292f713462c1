#include "platform/services/line_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace tv {
namespace {

// A run that died mid-line left a torn last line; ours must start on a line of its own.
bool endsInTornLine(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    char last = '\n';
    if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1)
        last = '\n';
    ::close(fd);
    return last != '\n';
}

}  // namespace

LineFile::LineFile(std::filesystem::path file, FailureSink onFailure)
    : file_(std::move(file)), onFailure_(std::move(onFailure)) {}

LineFile::~LineFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool LineFile::append(std::string_view line) {
    if (failed_ || (fd_ < 0 && !open()))
        return false;
    buffer_.clear();
    if (needsLeadingNewline_)
        buffer_.push_back('\n');
    buffer_.append(line);
    buffer_.push_back('\n');
    if (!writeAll(buffer_))
        return false;
    needsLeadingNewline_ = false;
    return true;
}

bool LineFile::open() {
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail("cannot open", errno);
        return false;
    }
    needsLeadingNewline_ = endsInTornLine(file_);
    return true;
}

bool LineFile::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void LineFile::fail(const std::string& what, int error) {
    failed_ = true;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (onFailure_)
        onFailure_(what + " " + file_.string() + ": " + std::strerror(error));
}

}  // namespace tv
