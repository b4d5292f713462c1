#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace tv {

/// One rasterised character.
struct GlyphInfo {
    glm::vec2 uv0{0}, uv1{0};  ///< atlas region, 0..1 (v0 at the top of the glyph)
    glm::vec2 size{0};         ///< bitmap size, pixels of its face
    glm::vec2 bearing{0};      ///< from the pen: x to the bitmap's left, y up to its top, pixels
    float advance = 0;         ///< pen step to the next character, pixels
};

/// The characters of one typeface at one pixel size.
struct FontFace {
    float pixelSize = 0;   ///< nominal size, pixels
    float ascender = 0;    ///< baseline to the top of tall letters, pixels
    float lineHeight = 0;  ///< baseline to baseline, pixels
    bool bold = false;
    std::array<GlyphInfo, 191> glyphs{};  ///< printable ASCII then Latin-1 (U+00A0..U+00FF)
};

/// TrueType text rasterised once at start-up into one coverage atlas, at a ladder of sizes in a
/// regular and a bold face. Sizes between rungs are drawn scaled from the next rung up.
class FontAtlas {
  public:
    /// Rungs of the size ladder, pixels.
    static constexpr std::array<int, 8> kSizes = {12, 16, 21, 28, 36, 48, 64, 88};

    /// The DejaVu faces of the Debian font package.
    static std::filesystem::path defaultRegularPath();
    static std::filesystem::path defaultBoldPath();

    /// Reads both faces and builds the atlas. Returns an empty string on success, else a
    /// one-line reason (the atlas then stays empty and texts are not drawn).
    std::string load(const std::filesystem::path& regular = defaultRegularPath(),
                     const std::filesystem::path& bold = defaultBoldPath());
    bool loaded() const { return !faces_.empty(); }

    int width() const { return width_; }
    int height() const { return height_; }
    /// Coverage 0..255 per texel, width() * height(), rows from the top.
    const std::vector<uint8_t>& coverage() const { return coverage_; }

    /// The face to draw `pixelSize` text with: the smallest rung at or above it (or the largest).
    const FontFace& faceFor(float pixelSize, bool bold) const;
    /// The glyph of a code point; unknown characters show as '?'.
    static const GlyphInfo& glyph(const FontFace& face, char32_t codePoint);
    /// Width in pixels of one line of UTF-8 text at `pixelSize` (stops at a line break).
    float measureLine(std::string_view utf8, float pixelSize, bool bold) const;

  private:
    std::vector<FontFace> faces_;  // regular rungs, then bold rungs
    std::vector<uint8_t> coverage_;
    int width_ = 0;
    int height_ = 0;
};

/// Reads one UTF-8 code point at `pos` and moves past it; malformed bytes read as '?'.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace tv
