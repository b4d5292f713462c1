#include "platform/core/small_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/core/file_descriptor.hpp"

namespace tv {
namespace {

SmallFileRead refused(std::string problem, SmallFileRead::Outcome outcome = SmallFileRead::Outcome::Refused) {
    SmallFileRead result;
    result.outcome = outcome;
    result.problem = std::move(problem);
    return result;
}

std::string cannotRead(int error) {
    return std::string("cannot be read: ") + std::strerror(error);
}

}  // namespace

std::string describeSize(std::size_t bytes) {
    constexpr std::size_t kKilo = 1024;
    if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0)
        return std::to_string(bytes / (kKilo * kKilo)) + " MB";
    if (bytes >= kKilo && bytes % kKilo == 0)
        return std::to_string(bytes / kKilo) + " kB";
    return std::to_string(bytes) + " bytes";
}

SmallFileRead readSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Non-blocking, so that opening a pipe nobody writes to returns at once; the type is then
    // checked on what was opened, not on a name that could change in between.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return refused("does not exist", SmallFileRead::Outcome::Missing);
        return refused(cannotRead(error));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return refused(cannotRead(errno));
    if (S_ISDIR(info.st_mode))
        return refused("is a directory");
    if (!S_ISREG(info.st_mode))
        return refused("is not a regular file (a device, pipe or socket)");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return refused("is larger than " + describeSize(maxBytes));

    SmallFileRead result;
    result.outcome = SmallFileRead::Outcome::Read;
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    // The size seen above only refuses early: a file may grow meanwhile, and some report none.
    char buffer[16 * 1024];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return refused(cannotRead(errno));
        }
        if (n == 0)
            break;
        if (result.text.size() + static_cast<std::size_t>(n) > maxBytes)
            return refused("is larger than " + describeSize(maxBytes));
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

}  // namespace tv
