/*
 * Reads data files and parses JSON text, reporting failure through an empty optional rather than
 * an exception.
 */
#include "content/asset_file.hpp"

#include <fstream>
#include <iterator>

namespace tv {

std::optional<nlohmann::json> parseAssetJson(std::string_view text, std::string& problem) {
    try {
        return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& error) {
        // The message is set on failure alone; after success it keeps whatever the caller had.
        problem = std::string("not valid JSON (") + error.what() + ")";
        return std::nullopt;
    }
}

std::optional<std::string> readAssetFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as stored.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

}  // namespace tv
