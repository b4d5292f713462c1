#include "platform/store/store_wal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/core/file_descriptor.hpp"
#include "platform/store/store_sqlite.hpp"

namespace tv {
namespace {

using namespace store_sqlite;

constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kLogMagic = 0x377f0682;  // the low bit says which byte order the checksums use
constexpr std::uint32_t kLogVersion = 3007000;
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;
constexpr char kDatabaseMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) |
           (std::uint32_t{bytes[1]} << 8) | std::uint32_t{bytes[0]};
}

// SQLite's log checksum: two running sums over 32-bit words, continued from frame to frame.
struct Checksum {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    bool operator==(const Checksum&) const = default;
};

Checksum checksum(const unsigned char* bytes, std::size_t size, bool bigEndianWords, Checksum sum) {
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        const std::uint32_t a = bigEndianWords ? bigEndian32(bytes + at) : littleEndian32(bytes + at);
        const std::uint32_t b = bigEndianWords ? bigEndian32(bytes + at + 4) : littleEndian32(bytes + at + 4);
        sum.first += a + sum.second;
        sum.second += b + sum.first;
    }
    return sum;
}

Checksum storedChecksum(const unsigned char* bytes) {
    return Checksum{bigEndian32(bytes), bigEndian32(bytes + 4)};
}

bool readAt(int fd, unsigned char* into, std::size_t size, off_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, offset + static_cast<off_t>(got));
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The page size a database header gives, where 1 stands for 65536.
std::uint32_t headerPageSize(std::string_view header) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
    const std::uint32_t size = (std::uint32_t{bytes[16]} << 8) | bytes[17];
    return size == 1 ? 65536 : size;
}

bool isDatabaseHeader(std::string_view header) {
    return header.size() >= kStoreHeaderBytes && std::memcmp(header.data(), kDatabaseMagic, 16) == 0;
}

// A header page seen in a committed transaction of the log.
struct HeaderPage {
    bool isDatabase = false;
    std::uint32_t mark = 0;
    std::uint32_t previous = 0;
};

// What the log holds as SQLite would replay it: the header pages of its committed transactions.
struct LogContents {
    bool committed = false;
    std::uint32_t pageSize = 0;
    std::vector<HeaderPage> headers;
};

LogContents readLog(const std::filesystem::path& wal) {
    LogContents contents;
    FileDescriptor fd(::open(wal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    unsigned char header[kLogHeaderBytes];
    if (fd.get() < 0 || !readAt(fd.get(), header, sizeof header, 0))
        return contents;
    const std::uint32_t magic = bigEndian32(header);
    const std::uint32_t pageSize = bigEndian32(header + 8);
    const bool bigEndianWords = (magic & 1) != 0;
    // SQLite treats a log with a bad header as empty, and so do we.
    if ((magic & ~1u) != kLogMagic || bigEndian32(header + 4) != kLogVersion || pageSize < 512 ||
        pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 ||
        checksum(header, 24, bigEndianWords, {}) != storedChecksum(header + 24))
        return contents;
    contents.pageSize = pageSize;

    std::vector<unsigned char> frame(kFrameHeaderBytes + pageSize);
    std::vector<HeaderPage> pending;  // header pages of the transaction not yet committed
    Checksum running = storedChecksum(header + 24);
    for (off_t offset = kLogHeaderBytes; readAt(fd.get(), frame.data(), frame.size(), offset);
         offset += static_cast<off_t>(frame.size())) {
        const unsigned char* frameHeader = frame.data();
        const unsigned char* page = frame.data() + kFrameHeaderBytes;
        // A frame from before the log was last restarted, or torn by a crash, ends what counts.
        if (std::memcmp(frameHeader + 8, header + 16, 8) != 0 || bigEndian32(frameHeader) == 0)
            break;
        Checksum sum = checksum(frameHeader, 8, bigEndianWords, running);
        sum = checksum(page, pageSize, bigEndianWords, sum);
        if (sum != storedChecksum(frameHeader + 16))
            break;
        running = sum;
        if (bigEndian32(frameHeader) == 1) {
            pending.push_back(HeaderPage{std::memcmp(page, kDatabaseMagic, 16) == 0,
                                         bigEndian32(page + kUserVersionOffset),
                                         bigEndian32(page + kApplicationIdOffset)});
        }
        if (bigEndian32(frameHeader + 4) != 0) {  // the last frame of a transaction
            contents.committed = true;
            contents.headers.insert(contents.headers.end(), pending.begin(), pending.end());
            pending.clear();
        }
    }
    return contents;
}

LogJudgement foreign(std::string problem) {
    return LogJudgement{LogJudgement::Verdict::Foreign, std::move(problem)};
}

}  // namespace

int markTransaction(sqlite3* db, std::uint32_t fresh) {
    int code = SQLITE_OK;
    const std::string previous = queryText(db, "PRAGMA user_version", &code);
    if (code != SQLITE_OK)
        return code;
    // Both header fields are signed 32-bit numbers to SQLite; the bits are what count. Pragmas
    // take no parameters, so the numbers are written into the statement (they are only digits).
    char sql[96];
    const int length = std::snprintf(sql, sizeof sql, "PRAGMA application_id=%s; PRAGMA user_version=%d",
                                     previous.c_str(), static_cast<int>(static_cast<std::int32_t>(fresh)));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof sql)
        return SQLITE_ERROR;
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::uint32_t storeMark(std::string_view header) {
    if (header.size() < kStoreHeaderBytes)
        return 0;
    return bigEndian32(reinterpret_cast<const unsigned char*>(header.data()) + kUserVersionOffset);
}

LogJudgement judgeStoreLog(std::string_view storeHeader, const std::filesystem::path& wal) {
    const LogContents log = readLog(wal);
    if (!log.committed)
        return {};
    if (!isDatabaseHeader(storeHeader))
        return {};  // not a database: judging the file itself is another check's job
    if (headerPageSize(storeHeader) != log.pageSize)
        return foreign("its pages are not the size of the store's");
    if (log.headers.empty())
        return foreign("it holds changes without the mark this game writes with every change");

    std::optional<std::uint32_t> latest;
    std::uint32_t begunFrom = 0;
    std::vector<std::uint32_t> marks;
    for (const HeaderPage& page : log.headers) {
        if (!page.isDatabase)
            return foreign("its first page is not a database header");
        if (latest && page.mark == *latest)
            continue;  // the header page written again within a transaction, or by another program
        if (latest && page.previous != *latest)
            return foreign("its changes do not follow one another");
        if (!latest)
            begunFrom = page.previous;
        marks.push_back(page.mark);
        latest = page.mark;
    }
    const std::uint32_t own = storeMark(storeHeader);
    if (own == begunFrom || std::find(marks.begin(), marks.end(), own) != marks.end())
        return LogJudgement{LogJudgement::Verdict::Belongs, {}};
    return foreign("it was written for another store, or for another copy of this one");
}

}  // namespace tv
