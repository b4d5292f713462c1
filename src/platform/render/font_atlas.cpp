/*
 * Rasterises two typefaces at a ladder of sizes into one coverage texture, then answers which
 * glyph to draw and how wide a line is. Loading runs in two passes: glyphs are rendered and given
 * places first, then copied once the atlas height is known, since texture coordinates depend on
 * it. The members are filled only at the end of a successful load, and the lookups rely on that.
 * Measuring decodes UTF-8, picks a rung and scales its advances to the requested size.
 */
#include "platform/render/font_atlas.hpp"

#include <algorithm>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tv {

namespace {

constexpr int kAtlasWidth = 2048;
constexpr int kPadding = 2;  // keeps neighbours out of a glyph's bilinear footprint

// Maps a code point to its slot in FontFace::glyphs, or -1 outside the two ranges. 'A' (65) gives
// 33, U+00E9 gives 73 + 95 = 168, and U+00FF gives 190, the last of the 191 slots.
int glyphIndexOf(char32_t cp) {
    if (cp >= 32 && cp < 127)
        return static_cast<int>(cp - 32);
    if (cp >= 0xA0 && cp <= 0xFF)
        return static_cast<int>(cp - 0xA0) + 95;
    return -1;
}

// Inverse of glyphIndexOf for indices 0..190; both must change together, or glyphs would be stored
// under the wrong characters.
char32_t codePointOf(int index) {
    return index < 95 ? static_cast<char32_t>(32 + index) : static_cast<char32_t>(0xA0 + index - 95);
}

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Shelf packer: glyphs in rows left to right, a new row when one is full.
struct ShelfPacker {
    int x = kPadding, y = kPadding, rowHeight = 0;
    glm::ivec2 place(int w, int h) {
        // The right-hand padding counts towards the fit, so a glyph never touches the atlas edge.
        // The new row starts below the tallest glyph of the row just closed.
        if (x + w + kPadding > kAtlasWidth) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        const glm::ivec2 at{x, y};
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
        return at;
    }
    // Includes the row still being filled: after a single 10 by 12 glyph at (2, 2) this is 2 + 12
    // + 2 = 16.
    int usedHeight() const { return y + rowHeight + kPadding; }
};

}  // namespace

std::filesystem::path FontAtlas::defaultRegularPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::filesystem::path FontAtlas::defaultBoldPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::string FontAtlas::load(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    // Dropping the old atlas first means every error return below leaves the object empty rather
    // than holding stale glyphs.
    faces_.clear();
    coverage_.clear();
    width_ = height_ = 0;
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        return "font: FreeType could not start";
    LibraryPtr library(rawLibrary);

    struct Pending {
        glm::ivec2 at;
        Bitmap bitmap;
    };
    std::vector<FontFace> faces;
    std::vector<std::vector<Pending>> pending;  // per face, per glyph
    ShelfPacker packer;
    for (const bool isBold : {false, true}) {
        const std::filesystem::path& path = isBold ? bold : regular;
        FT_Face rawFace = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0)
            return "font: cannot read " + path.string() + " (install fonts-dejavu-core)";
        // Declared after the library and scoped to the loop body, so each face is released before
        // the library that owns it, on error returns too.
        FacePtr face(rawFace);
        for (const int size : kSizes) {
            // A width of 0 tells FreeType to use the same value as the height.
            if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(size)) != 0)
                return "font: " + path.string() + " has no scalable outlines";
            FontFace out;
            out.pixelSize = static_cast<float>(size);
            out.bold = isBold;
            // FreeType reports these metrics in 1/64 pixel: 1216 becomes 19 pixels. The glyph
            // advance below uses the same unit.
            out.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
            out.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
            std::vector<Pending> glyphs(out.glyphs.size());
            for (std::size_t i = 0; i < out.glyphs.size(); ++i) {
                if (FT_Load_Char(face.get(), codePointOf(static_cast<int>(i)), FT_LOAD_RENDER) != 0)
                    continue;  // the character is missing from the face: it draws as nothing
                const FT_GlyphSlot slot = face->glyph;
                Bitmap& bitmap = glyphs[i].bitmap;
                bitmap.width = static_cast<int>(slot->bitmap.width);
                bitmap.height = static_cast<int>(slot->bitmap.rows);
                // The slot is overwritten by the next FT_Load_Char, so the pixels are copied out
                // now. Rows go one at a time because the pitch may differ from the width.
                bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
                for (int row = 0; row < bitmap.height; ++row)
                    std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, bitmap.width,
                                bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width);
                glyphs[i].at = packer.place(bitmap.width, bitmap.height);
                GlyphInfo& g = out.glyphs[i];
                g.size = {bitmap.width, bitmap.height};
                g.bearing = {slot->bitmap_left, slot->bitmap_top};
                g.advance = static_cast<float>(slot->advance.x) / 64.0f;
            }
            faces.push_back(out);
            pending.push_back(std::move(glyphs));
        }
    }
    // Copy the bitmaps into a power-of-two atlas and fix the texture coordinates.
    int height = 64;
    // Doubles from 64 until all rows fit: a used height of 700 gives 1024.
    while (height < packer.usedHeight())
        height *= 2;
    coverage_.assign(static_cast<std::size_t>(kAtlasWidth) * height, 0);
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (std::size_t i = 0; i < pending[f].size(); ++i) {
            const Pending& p = pending[f][i];
            for (int row = 0; row < p.bitmap.height; ++row)
                std::copy_n(
                    p.bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row) * p.bitmap.width,
                    p.bitmap.width,
                    coverage_.begin() + static_cast<std::ptrdiff_t>(p.at.y + row) * kAtlasWidth + p.at.x);
            GlyphInfo& g = faces[f].glyphs[i];
            g.uv0 = {static_cast<float>(p.at.x) / kAtlasWidth, static_cast<float>(p.at.y) / height};
            g.uv1 = {static_cast<float>(p.at.x + p.bitmap.width) / kAtlasWidth,
                     static_cast<float>(p.at.y + p.bitmap.height) / height};
        }
    faces_ = std::move(faces);
    width_ = kAtlasWidth;
    height_ = height;
    return {};
}

const FontFace& FontAtlas::faceFor(float pixelSize, bool bold) const {
    static const FontFace kEmpty{};
    if (faces_.empty())
        return kEmpty;
    // Relies on the load order, all regular rungs before the bold ones, so bold faces start at
    // index 8.
    const std::size_t base = bold ? kSizes.size() : 0;
    // Rungs ascend, so the first match is the smallest that will do. A request for 21.5 needs
    // 20.86 and takes rung 21, 22 needs 21.34 and takes 28, and 100 falls through to 88.
    for (std::size_t i = 0; i < kSizes.size(); ++i)
        if (static_cast<float>(kSizes[i]) >= pixelSize * 0.97f)  // a hair smaller still looks sharp
            return faces_[base + i];
    return faces_[base + kSizes.size() - 1];
}

const GlyphInfo& FontAtlas::glyph(const FontFace& face, char32_t codePoint) {
    const int index = glyphIndexOf(codePoint);
    return face.glyphs[static_cast<std::size_t>(index >= 0 ? index : glyphIndexOf(U'?'))];
}

float FontAtlas::measureLine(std::string_view utf8, float pixelSize, bool bold) const {
    const FontFace& face = faceFor(pixelSize, bold);
    // Catches the empty face returned before a successful load, which would otherwise cause a
    // division by zero below.
    if (face.pixelSize <= 0)
        return 0;
    float width = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, pos);
        if (cp == U'\n')
            break;
        width += glyph(face, cp).advance;
    }
    // Advances are in the rung's pixels, so they are scaled back: 24 pixel text uses rung 28, and
    // a sum of 140 becomes 120.
    return width * pixelSize / face.pixelSize;
}

// The caller must ensure pos < text.size(). Every path moves pos forward by at least one byte, so
// loops over a text end.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = lead;
    if (lead < 0x80) {
        ++pos;
        return cp;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return U'?';
    }
    if (pos + extra >= text.size()) {  // cut off at the end of the text
        pos = text.size();
        return U'?';
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            // Stops on the offending byte instead of skipping it, so C3 followed by 'A' reads as
            // '?' and then 'A'.
            pos += i;
            return U'?';
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, shifts to C0 and gains 29,
        // giving U+00E9.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

}  // namespace tv
