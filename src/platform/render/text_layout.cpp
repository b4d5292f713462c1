/*
 * Turns a text into positioned glyph quads in two passes. breakLines first cuts it into byte
 * ranges with measured widths, then layout aligns each range in the rectangle and moves a pen
 * along its characters. Both passes use the same advances and scale, so the measured widths match
 * what is placed. The ranges live in lines_, which each call overwrites.
 */
#include "platform/render/text_layout.hpp"

#include <cmath>

namespace tv {

void TextLayout::breakLines(const FontFace& face, float scale, std::string_view text,
                            const UiTextStyle& style) {
    lines_.clear();
    // Zero stands for no wrapping, so a box of zero width does not wrap either.
    const float maxWidth = style.wrap ? style.rect.width : 0;
    std::size_t lineBegin = 0, lastSpace = std::string_view::npos;
    float width = 0, widthBeforeSpace = 0, widthAfterSpace = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t at = pos;
        const char32_t cp = nextCodePoint(text, pos);
        if (cp == U'\n') {
            lines_.push_back({lineBegin, at, width});
            lineBegin = pos;
            width = 0;
            // A space on the finished line must not serve as a break point for the next one.
            lastSpace = std::string_view::npos;
            continue;
        }
        const float advance = FontAtlas::glyph(face, cp).advance * scale;
        if (maxWidth > 0 && cp != U' ' && width + advance > maxWidth && lastSpace != std::string_view::npos) {
            // Break at the last space; a single word wider than the box stays whole and overflows.
            lines_.push_back({lineBegin, lastSpace, widthBeforeSpace});
            // Keeps only what follows the space. With advances of 10 and a box of 45, "ab cde"
            // breaks at 'd': "ab" is stored with width 20, and 40 - 30 = 10 remains for 'c'.
            width -= widthAfterSpace;
            lineBegin = lastSpace + 1;
            lastSpace = std::string_view::npos;
        }
        if (cp == U' ') {
            lastSpace = at;
            widthBeforeSpace = width;
            widthAfterSpace = width + advance;
        }
        width += advance;
    }
    // Closes the last line even if it is empty, so "a\n" counts as two lines.
    lines_.push_back({lineBegin, text.size(), width});
}

int TextLayout::layout(const FontAtlas& atlas, std::string_view text, const UiTextStyle& style,
                       std::vector<GlyphQuad>& out) {
    const FontFace& face = atlas.faceFor(style.fontSize, style.bold);
    // Returns before anything is appended, and keeps a zero pixel size out of the division below.
    if (face.pixelSize <= 0 || text.empty() || style.fontSize <= 0)
        return 0;
    const float scale = style.fontSize / face.pixelSize;
    breakLines(face, scale, text, style);

    const float lineHeight = face.lineHeight * scale;
    const float total = lineHeight * static_cast<float>(lines_.size());
    // The alignment values run row by row: 5 gives row 1 and column 2, middle right.
    const int row = static_cast<int>(style.align) / 3;     // 0 upper, 1 middle, 2 lower
    const int column = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
    float top = style.rect.y;
    if (row == 1)
        top += (style.rect.height - total) * 0.5f;
    else if (row == 2)
        top += style.rect.height - total;
    // Whole-pixel baselines keep letters drawn at their own size crisp.
    const bool snap = std::abs(scale - 1.0f) < 1e-3f;

    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        float penX = style.rect.x;
        if (column == 1)
            penX += (style.rect.width - line.width) * 0.5f;
        else if (column == 2)
            penX += style.rect.width - line.width;
        float baseline = top + face.ascender * scale + lineHeight * static_cast<float>(i);
        if (snap) {
            penX = std::round(penX);
            baseline = std::round(baseline);
        }
        const std::string_view lineText = text.substr(line.begin, line.end - line.begin);
        for (std::size_t pos = 0; pos < lineText.size();) {
            const GlyphInfo& g = FontAtlas::glyph(face, nextCodePoint(lineText, pos));
            // Glyphs without area, such as a space usually is, add no quad but still move the pen.
            if (g.size.x > 0 && g.size.y > 0)
                out.push_back(GlyphQuad{{penX + g.bearing.x * scale, baseline - g.bearing.y * scale,
                                         g.size.x * scale, g.size.y * scale},
                                        g.uv0,
                                        g.uv1});
            penX += g.advance * scale;
        }
    }
    return static_cast<int>(lines_.size());
}

}  // namespace tv
