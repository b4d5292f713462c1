#pragma once
// Reading the small text files a player can put in our way (settings, scenarios): a folder, a
// device or a pipe in their place, or a file far larger than any we write, is refused in one line
// instead of being read until memory runs out.
#include <cstddef>
#include <filesystem>
#include <string>

namespace tv {

/// What reading a small file gave.
struct SmallFileRead {
    enum class Outcome { Read, Missing, Refused };
    Outcome outcome = Outcome::Refused;
    std::string text;     ///< the whole file when Read
    std::string problem;  ///< when Missing or Refused: a phrase to follow the name ("is a directory")
    bool ok() const { return outcome == Outcome::Read; }
};

/// Reads `file` when it is a regular file (symbolic links followed) of at most `maxBytes` bytes.
/// Never blocks on a pipe or device: those are refused before anything is read.
SmallFileRead readSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

/// `bytes` as "4 MB", "512 kB" or "100 bytes", for messages about size limits.
std::string describeSize(std::size_t bytes);

}  // namespace tv
