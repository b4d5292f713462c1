/*
 * Parses a window size by splitting the text at the first x, reading both sides as integers and
 * checking them against inclusive limits.
 */
#include "platform/render/window_options.hpp"

#include <charconv>

namespace tv {

namespace {
constexpr int kMinWidth = 320, kMinHeight = 200, kMaxSide = 16384;

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to end at the last character rejects "720p", and also "1280x720x2",
    // whose second part is "720x2". Overflow is reported through error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}
}  // namespace

std::optional<glm::ivec2> parseWindowSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = wholeNumber(text.substr(0, x));
    const auto height = wholeNumber(text.substr(x + 1));
    if (!width || !height || *width < kMinWidth || *height < kMinHeight || *width > kMaxSide ||
        *height > kMaxSide)
        return std::nullopt;
    return glm::ivec2(*width, *height);
}

}  // namespace tv
