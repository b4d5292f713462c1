/*
 * Decides whether a device has enough memory for adverts. The meminfo file is read into a string,
 * its MemTotal line is parsed into megabytes, and the result is compared with the limit; a failure
 * at either step travels on as an empty value, which refuses adverts.
 */
#include "platform/services/ads_availability.hpp"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace tv {
namespace {

std::string_view trimLeft(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<std::int64_t> parseMemTotalMegabytes(std::string_view text) {
    constexpr std::string_view kLabel = "MemTotal:";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // On a last line without a newline this passes the end of the text, which stops the loop.
        at = end + 1;
        if (line.substr(0, kLabel.size()) != kLabel)
            continue;
        line = trimLeft(line.substr(kLabel.size()));
        std::int64_t kilobytes = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        if (error != std::errc{} || kilobytes < 0)
            return std::nullopt;
        // The kernel only ever reports kB here; any other unit means we misread the file.
        if (trimLeft(std::string_view(rest, static_cast<std::size_t>(line.data() + line.size() - rest))) !=
            "kB")
            return std::nullopt;
        // Integer division drops the remainder: 525311 kB gives 512 and is refused, while 525312
        // kB gives 513 and passes.
        return kilobytes / 1024;
    }
    return std::nullopt;
}

std::optional<std::int64_t> readSystemMemoryMegabytes(const std::filesystem::path& meminfoFile) {
    std::ifstream in(meminfoFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads until end of file instead of asking for the size, since files under /proc commonly
    // report a size of 0.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseMemTotalMegabytes(text);
}

bool deviceCanShowAds(bool appStoreInstalled, std::optional<std::int64_t> memoryMegabytes) {
    return appStoreInstalled && memoryMegabytes && *memoryMegabytes > kAdsMinimumMemoryExclusiveMb;
}

}  // namespace tv
