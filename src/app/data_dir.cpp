/*
 * Picks the folders for the player's data and the shipped tables from environment variables with
 * fixed fallbacks, and makes and removes throwaway directories for runs that need a private one.
 */
#include "app/data_dir.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tv {

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "torvanta";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "torvanta";
    return std::filesystem::current_path() / "torvanta-data";
}

std::filesystem::path assetsDir() {
    if (const char* override = std::getenv("TORVANTA_ASSETS"); override && *override)
        return override;
    return TV_ASSETS_DIR;
}

TemporaryDataDir::TemporaryDataDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "torvanta-run-XXXXXX").string();
    // mkdtemp replaces the X's in the pattern's own buffer, so it needs a writable string; on
    // failure path_ stays empty and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data()))
        path_ = made;
}

TemporaryDataDir::~TemporaryDataDir() {
    if (path_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace tv
