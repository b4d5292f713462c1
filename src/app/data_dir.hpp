#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tv {

/// The player's data directory: $XDG_DATA_HOME/torvanta, else ~/.local/share/torvanta.
std::filesystem::path defaultDataDir();

/// The game's data tables: $TORVANTA_ASSETS, else the source tree's assets/ folder.
std::filesystem::path assetsDir();

/// A fresh, empty directory that is removed with this object (a scenario's private store).
class TemporaryDataDir {
  public:
    TemporaryDataDir();
    ~TemporaryDataDir();
    TemporaryDataDir(const TemporaryDataDir&) = delete;
    TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;
    /// Empty when no directory could be made.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace tv
