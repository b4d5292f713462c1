#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tv {

/// Devices at or below this much memory get no adverts: videos stutter and crash on them.
inline constexpr std::int64_t kAdsMinimumMemoryExclusiveMb = 512;

/// The MemTotal line of a /proc/meminfo text in whole megabytes (kB / 1024, rounded down);
/// empty when the line is missing or unreadable.
std::optional<std::int64_t> parseMemTotalMegabytes(std::string_view meminfoText);

/// Reads `meminfoFile` (normally /proc/meminfo); empty when it cannot be read or parsed.
std::optional<std::int64_t> readSystemMemoryMegabytes(const std::filesystem::path& meminfoFile);

/// True when adverts may be shown: the platform's app store is installed and the device has more
/// than 512 MB (513 MB or more). An unknown memory size counts as too little.
bool deviceCanShowAds(bool appStoreInstalled, std::optional<std::int64_t> memoryMegabytes);

}  // namespace tv
