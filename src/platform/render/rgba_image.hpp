#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

/// 8-bit RGBA pixels, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width * height * 4 bytes

    RgbaImage() = default;
    RgbaImage(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 color);
    /// Number of distinct colours in the rectangle (capped at `cap`, which ends the count early).
    int distinctColors(int x0, int y0, int x1, int y1, int cap = 1 << 30) const;
    /// Mean RGB of the rectangle [x0, x1) x [y0, y1), 0..255 each.
    glm::vec3 meanColor(int x0, int y0, int x1, int y1) const;
};

/// Writes `image` as a PNG file (RGBA, 8 bits, deflate "stored" blocks: large but exact).
/// Returns an empty string on success, else a one-line reason.
std::string writePng(const RgbaImage& image, const std::filesystem::path& path);
/// Encodes `image` as PNG bytes.
std::vector<uint8_t> encodePng(const RgbaImage& image);
/// Writes `image` as a binary PPM (alpha dropped). Empty string on success, else the reason.
std::string writePpm(const RgbaImage& image, const std::filesystem::path& path);

}  // namespace tv
