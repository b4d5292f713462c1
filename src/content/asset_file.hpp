#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tv {

/// The JSON in `text` (comments allowed), or nullopt with `problem` saying why it is not JSON.
std::optional<nlohmann::json> parseAssetJson(std::string_view text, std::string& problem);

/// The whole of a data file of the game, or nullopt when it cannot be read.
std::optional<std::string> readAssetFile(const std::filesystem::path& file);

/// Reads `file` with `parse` (text -> a load with `problems`); a file that cannot be read gives
/// `parse`'s fallback, and each problem is named with the file and what is used instead (`instead`).
template <class Load, class Parse, class Fallback>
Load loadAssetFile(const std::filesystem::path& file, Parse parse, Fallback fallback, const char* instead) {
    const std::optional<std::string> text = readAssetFile(file);
    if (!text) {
        Load load{fallback(), {}};
        load.problems.push_back(file.string() + " cannot be read; " + instead);
        return load;
    }
    Load load = parse(*text);
    for (std::string& problem : load.problems)
        problem = file.string() + " is damaged (" + problem + "); " + instead;
    return load;
}

}  // namespace tv
