#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace tv {

/// How the game window opens.
struct WindowOptions {
    int width = 1280;         ///< pixels, 320..16384
    int height = 720;         ///< pixels, 200..16384
    bool fullscreen = false;  ///< borderless at the desktop's size
    bool hidden = false;      ///< for tests and benchmarks that only read pixels back
    bool vsync = true;        ///< wait for the display between frames
    std::string title;        ///< the game names its window
};

/// Reads "WxH" (e.g. "1280x720"); nullopt unless both are whole numbers within the window limits.
std::optional<glm::ivec2> parseWindowSize(std::string_view text);

}  // namespace tv
