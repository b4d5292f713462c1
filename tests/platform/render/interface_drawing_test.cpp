// Text layout, interface geometry, textures and screenshots: everything the interface pass
// needs that can be checked without a GPU.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/render/font_atlas.hpp"
#include "platform/render/rgba_image.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/render/texture_builder.hpp"
#include "platform/render/ui_mesher.hpp"
#include "platform/render/window_options.hpp"

namespace tv {
namespace {

// Loads the atlas once, on the first call, and shares it between the tests. The result of load()
// is dropped here, so a caller must ask loaded() before counting on glyphs.
const FontAtlas& fonts() {
    static const FontAtlas atlas = [] {
        FontAtlas a;
        a.load();
        return a;
    }();
    return atlas;
}

class TextLayoutTest : public testing::Test {
  protected:
    // Skipping in SetUp keeps the test bodies from running, so a machine without the fonts reports
    // skipped tests rather than failed ones.
    void SetUp() override {
        if (!fonts().loaded())
            GTEST_SKIP() << "DejaVu fonts are not installed (fonts-dejavu-core)";
    }
    // Left and right ends of the laid-out glyphs.
    static glm::vec2 span(const std::vector<GlyphQuad>& quads) {
        // Starts inside out, so the first glyph sets both ends. With no glyphs the left end stays
        // far above the right one, so check that there are quads before trusting the result.
        glm::vec2 s{1e9f, -1e9f};
        for (const GlyphQuad& q : quads)
            s = {std::min(s.x, q.rect.x), std::max(s.y, q.rect.x + q.rect.width)};
        return s;
    }
    TextLayout layout_;
    // Shared by the layouts of one test, which clears it before counting again so that the count
    // concerns a single string.
    std::vector<GlyphQuad> quads_;
};

TEST_F(TextLayoutTest, AlignsWithinTheRectangle) {
    struct Case {
        TextAlign align;
        // Column 0, 1, 2 is left, centre, right and row 0, 1, 2 is top, middle, bottom. They
        // restate the alignment as numbers, so that the expected place is worked out apart from
        // the enum.
        int column, row;
    };
    const Case cases[] = {{TextAlign::UpperLeft, 0, 0},  {TextAlign::MiddleCenter, 1, 1},
                          {TextAlign::LowerRight, 2, 2}, {TextAlign::UpperRight, 2, 0},
                          {TextAlign::MiddleLeft, 0, 1}, {TextAlign::LowerCenter, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        UiTextStyle style;
        // Spans 100 to 500 across and 50 to 250 down, with the middle row at 150. The checks below
        // use these edges as plain numbers, so change them together.
        style.rect = {100, 50, 400, 200};
        style.fontSize = 28;
        style.align = c.align;
        quads_.clear();
        ASSERT_EQ(layout_.layout(fonts(), "Garage", style, quads_), 1);
        ASSERT_EQ(quads_.size(), 6u);
        const glm::vec2 s = span(quads_);
        // Gaps between the text and the two sides of the rectangle. Centred text has equal gaps,
        // so their difference should be near zero; text moved 1 pixel to the right changes that
        // difference by 2.
        const float left = s.x - 100, right = 500 - s.y;
        // Distance from where the alignment says the text should sit.
        const float across = c.column == 0 ? left : c.column == 2 ? right : left - right;
        EXPECT_LT(std::abs(across), 4);
        float top = 1e9f, bottom = -1e9f;
        // Takes the highest and lowest edge over all glyphs, because letters differ in height: the
        // "g" hangs below the others.
        for (const GlyphQuad& q : quads_) {
            top = std::min(top, q.rect.y);
            bottom = std::max(bottom, q.rect.y + q.rect.height);
        }
        // Looser than the check across, since glyph boxes seldom fill the full height of their
        // line.
        const float down = c.row == 0 ? top - 50 : c.row == 2 ? 250 - bottom : (top + bottom) * 0.5f - 150;
        EXPECT_LT(std::abs(down), 12);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesToFitAndKeepsLongWordsWhole) {
    UiTextStyle style;
    style.rect = {0, 0, 160, 400};
    style.fontSize = 24;
    style.align = TextAlign::UpperLeft;
    const int lines = layout_.layout(fonts(), "Watch a video to earn 500 coins", style, quads_);
    EXPECT_GE(lines, 2);
    // The rectangle starts at x = 0 and is 160 wide, so 160 is its right edge; one pixel of
    // overhang is allowed.
    for (const GlyphQuad& q : quads_)
        EXPECT_LE(q.rect.x + q.rect.width, 160 + 1);
    // The same string needed at least two lines above, so one line here shows that the text may
    // run past the rectangle when wrapping is off.
    style.wrap = false;
    quads_.clear();
    EXPECT_EQ(layout_.layout(fonts(), "Watch a video to earn 500 coins", style, quads_), 1);
    quads_.clear();
    style.wrap = true;
    EXPECT_EQ(layout_.layout(fonts(), "Congratulations", style, quads_), 1) << "nowhere to break";
    quads_.clear();
    // A line feed in the text starts a new line by itself, whether or not the words would fit
    // beside each other.
    EXPECT_EQ(layout_.layout(fonts(), "Level\nFailed", style, quads_), 2);
}

TEST_F(TextLayoutTest, MeasuresScalesAndDecodesUtf8) {
    // The last argument picks the bold face. The regular width is the yardstick for the next two
    // checks.
    const float regular = fonts().measureLine("Vehcile 1", 32, false);
    EXPECT_GT(fonts().measureLine("Vehcile 1", 32, true), regular) << "bold is wider";
    // Twice the size should give about twice the width. The slack is 8 percent of the single
    // width, which is 4 percent of the doubled one.
    EXPECT_NEAR(fonts().measureLine("Vehcile 1", 64, false), 2 * regular, regular * 0.08f);
    // Measuring stops at the line feed: the longer second line must not count, or the two widths
    // would differ.
    EXPECT_FLOAT_EQ(fonts().measureLine("ab\ncdef", 32, false), fonts().measureLine("ab", 32, false));
    UiTextStyle style;
    style.rect = {0, 0, 500, 100};
    // In UTF-8 this word takes five bytes, since the accented letter needs two. Four quads prove
    // that characters are counted and not bytes.
    EXPECT_EQ(layout_.layout(fonts(), "Café", style, quads_), 1);
    EXPECT_EQ(quads_.size(), 4u) << "é is one glyph";
    quads_.clear();
    // The bytes 0xff and 0xfe never occur in valid UTF-8. Each becomes a glyph of its own, so the
    // "A" and two replacements make three quads.
    layout_.layout(fonts(), "A\xff\xfe", style, quads_);
    EXPECT_EQ(quads_.size(), 3u) << "malformed bytes draw as '?'";
}

// A failed load has to name the file it could not open, on a single line, and leave an atlas that
// can still be asked for widths: it answers 0.
TEST(FontAtlas, MissingFontFilesGiveAOneLineReason) {
    FontAtlas atlas;
    const std::string error = atlas.load("/nonexistent/font.ttf", "/nonexistent/bold.ttf");
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(atlas.loaded());
    EXPECT_EQ(atlas.measureLine("abc", 20, false), 0);
}

// Area covered by the triangles of the mesher's output.
float coveredArea(const UiMesher& mesher) {
    // Adds half the absolute cross product of two sides for each run of three vertices. Taking the
    // absolute value makes the winding irrelevant, but overlapping triangles are counted twice, so
    // an overlap in the mesh shows up as too large an area.
    float area = 0;
    const auto v = mesher.vertices();
    // Comparing i + 2 with the size, rather than subtracting from the unsigned size, keeps an
    // empty mesh from wrapping round to a huge bound.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

struct FillCase {
    const char* name;
    QuadFill fill;
    // Share of the quad that is filled, where 1 is all of it; one case goes beyond that on
    // purpose.
    float amount;
    bool fromEnd;
    glm::vec2 inside;   // a point that must be covered (rect is 0,0 .. 100,100)
    glm::vec2 outside;  // and one that must not
    float area;         // square pixels covered
};

bool covers(const UiMesher& mesher, glm::vec2 p) {
    const auto v = mesher.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        // Signed test of which side of the line from a to b the point lies on. For the triangle
        // (0,0), (100,0), (0,100) and the point (10,10) the three values are 1000, 8000 and 1000:
        // all of one sign, so the point is inside.
        const auto edge = [&](glm::vec2 a, glm::vec2 b) {
            return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        };
        const float d0 = edge(v[i].position, v[i + 1].position),
                    d1 = edge(v[i + 1].position, v[i + 2].position),
                    d2 = edge(v[i + 2].position, v[i].position);
        // Either sign will do as long as all three agree, which accepts both windings. A zero
        // means the point is on an edge, and that counts as covered.
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))
            return true;
    }
    return false;
}

class FillGeometry : public testing::TestWithParam<FillCase> {};

// The area alone would also be right for a fill growing from the wrong side, so each case adds one
// point that must be covered and one that must not.
TEST_P(FillGeometry, CoversTheFilledShareOnTheRightSide) {
    const FillCase& c = GetParam();
    UiQuad quad;
    quad.rect = {0, 0, 100, 100};
    quad.fill = c.fill;
    quad.fillAmount = c.amount;
    quad.fillFromEnd = c.fromEnd;
    UiMesher mesher;
    mesher.addQuad(quad);
    EXPECT_NEAR(coveredArea(mesher), c.area, 1);
    EXPECT_TRUE(covers(mesher, c.inside));
    EXPECT_FALSE(covers(mesher, c.outside));
}

// Rows count downwards, so a vertical fill of 0.4 from the bottom covers y from 60 to 100. Radial
// fills start at the top and run clockwise unless they go from the end: a quarter covers the top
// right, three quarters leave only the top left open. The final function names each test after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillGeometry,
    testing::Values(
        FillCase{"HorizontalFromLeft", QuadFill::Horizontal, 0.3f, false, {10, 50}, {50, 50}, 3000},
        FillCase{"HorizontalFromRight", QuadFill::Horizontal, 0.3f, true, {90, 50}, {50, 50}, 3000},
        FillCase{"VerticalFromBottom", QuadFill::Vertical, 0.4f, false, {50, 90}, {50, 20}, 4000},
        FillCase{"VerticalFromTop", QuadFill::Vertical, 0.4f, true, {50, 10}, {50, 80}, 4000},
        FillCase{"RadialQuarterIsTopRight", QuadFill::Radial, 0.25f, false, {75, 25}, {25, 25}, 2500},
        FillCase{"RadialQuarterBackwardsIsTopLeft", QuadFill::Radial, 0.25f, true, {25, 25}, {75, 25}, 2500},
        FillCase{"RadialThreeQuarters", QuadFill::Radial, 0.75f, false, {25, 75}, {30, 10}, 7500},
        // The sweep is by angle: 72 degrees reach past the top-right corner down the right edge,
        // covering 1250 + 25 * (50 - 50 / tan 72) square pixels.
        FillCase{"RadialPastTheFirstCorner", QuadFill::Radial, 0.2f, false, {90, 20}, {90, 45}, 2093.85f},
        FillCase{"AmountIsClamped", QuadFill::Horizontal, 3.0f, false, {99, 50}, {150, 50}, 10000}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(UiMesher, DrawsByOrderAndBreaksBatchesOnlyOnTextureChanges) {
    DrawList list;
    UiQuad low, high, other;
    low.rect = high.rect = other.rect = {0, 0, 50, 50};
    high.order = 5;
    high.color = {1, 0, 0, 1};
    other.texture = 3;
    // The same order as the label below, so that image and text land next to each other and can
    // share a batch.
    other.order = 2;
    list.addQuad(high);  // added first, drawn last
    list.addQuad(low);
    list.addQuad(other);
    UiTextStyle label;
    label.rect = {0, 0, 100, 40};
    label.order = 2;
    list.addText("OK", label);
    UiMesher mesher;
    mesher.build(list, fonts(), {1280, 720});
    const auto v = mesher.vertices();
    ASSERT_FALSE(v.empty());
    // Vertices are stored in drawing order, so the last one belongs to the quad on top. Its colour
    // arrives as bytes, with 1.0 turned into 255.
    EXPECT_EQ(v.back().color, glm::u8vec4(255, 0, 0, 255)) << "highest order on top";
    // low (white) | other (texture 3) + label glyphs | high (white): three runs.
    ASSERT_EQ(mesher.batches().size(), 3u);
    EXPECT_EQ(mesher.batches()[1].texture, 3u);
    if (fonts().loaded()) {
        // Six vertices for the image and six for each of the two letters. Without fonts the image
        // still forms this batch alone, so only this count depends on them.
        EXPECT_EQ(mesher.batches()[1].vertexCount, 6u + 12u) << "glyphs ride along with any image";
    }
}

TEST(UiMesher, SkipsWhatCannotBeSeenAndTurnsAboutTheCentre) {
    UiMesher mesher;
    UiQuad quad;
    quad.rect = {100, 100, 40, 20};
    // Full transparency and a radial fill of nothing are tried one after the other; neither may
    // leave a vertex behind.
    quad.color.a = 0;
    mesher.addQuad(quad);
    quad.color.a = 1;
    quad.fill = QuadFill::Radial;
    quad.fillAmount = 0;
    mesher.addQuad(quad);
    EXPECT_TRUE(mesher.vertices().empty());
    quad.fill = QuadFill::None;
    quad.rotationDegrees = 90;
    mesher.addQuad(quad);
    // A single value fills both components, so the bounds start inside out and the first vertex
    // sets them.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const UiVertex& v : mesher.vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Turned by 90 degrees, the 40 by 20 quad becomes 20 wide and 40 high. Its centre stays at x =
    // 100 + 40 / 2 = 120, which a turn about a corner would move.
    EXPECT_NEAR(hi.x - lo.x, 20, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 40, 1e-3f);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 120, 1e-3f);
}

TEST(UiMesher, WorldLabelsFaceTheCameraAndShrinkWithDistance) {
    if (!fonts().loaded())
        GTEST_SKIP() << "no fonts";
    // Gives the height in pixels of a label straight ahead of a camera at the origin, z units
    // away.
    const auto labelHeight = [](float z) {
        DrawList list;
        list.camera.position = {0, 0, 0};
        list.addWorldText("FINISH", {0, 0, z}, 1, {1, 1, 1, 1});
        UiMesher mesher;
        mesher.build(list, fonts(), {1280, 720});
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : mesher.vertices()) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        // Without vertices the bounds would still be inside out and give a huge negative height,
        // so a label that is not drawn is reported as 0.
        return mesher.vertices().empty() ? 0.0f : hi - lo;
    };
    const float near = labelHeight(10), far = labelHeight(20);
    EXPECT_GT(near, 0);
    // Height on screen goes with one over the distance, so 10 against 20 units should give a ratio
    // of 2. The slack of 0.35 leaves room for rounding in the layout.
    EXPECT_NEAR(near / far, 2.0f, 0.35f);
    EXPECT_EQ(labelHeight(-10), 0) << "behind the camera";
    EXPECT_EQ(labelHeight(2000), 0) << "too small to read";
}

TEST(Textures, BuiltInsAreReproducibleAndShaped) {
    for (const BuiltInTexture& t : builtInTextures()) {
        SCOPED_TRACE(std::string(t.name));
        const RgbaImage a = buildTexture(t.name);
        ASSERT_FALSE(a.empty());
        // Builds the texture a second time and compares all the pixels, so any randomness that
        // differs between calls would fail here.
        EXPECT_EQ(a.pixels, buildTexture(t.name).pixels);
    }
    // An unknown name gives an empty image, which callers can tell by empty().
    EXPECT_TRUE(buildTexture("nope").empty());
    const RgbaImage circle = buildTexture("circle");
    EXPECT_EQ(circle.at(64, 64).a, 255);
    EXPECT_EQ(circle.at(1, 1).a, 0);
    const RgbaImage ring = buildTexture("ring");
    EXPECT_EQ(ring.at(64, 64).a, 0) << "hollow middle";
    EXPECT_EQ(ring.at(64, 4).a, 255);
    // More than one colour within the first 64 by 64 pixels shows that there is a pattern and not
    // a plain fill.
    EXPECT_GT(buildTexture("checker").distinctColors(0, 0, 64, 64), 1);
}

uint32_t readBigEndian(const uint8_t* p) {
    // PNG stores its numbers with the highest byte first. Each shifted byte is widened to unsigned
    // beforehand, so a top byte of 128 or more does not run into the sign of an int. The caller
    // must make sure that four bytes are there.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads the encoded file back by hand, without a decoder, so the check does not lean on code that
// might share a mistake with the encoder.
TEST(Screenshots, PngHoldsThePixelsExactly) {
    RgbaImage image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.set(x, y, {uint8_t(x * 80), uint8_t(y * 200), 7, 255});
    const std::vector<uint8_t> png = encodePng(image);
    // Eight bytes of signature and 25 for the header chunk: 4 of length, 4 of type, 13 of data and
    // 4 of checksum. This must hold before the fixed offsets below are read.
    ASSERT_GT(png.size(), 8u + 25u);
    EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    // The header's data begins after the signature, length and type, at 8 + 4 + 4 = 16, with the
    // width first and the height four bytes later.
    EXPECT_EQ(readBigEndian(&png[16]), 3u);
    EXPECT_EQ(readBigEndian(&png[20]), 2u);
    // Walk the chunks; the image data is one stored deflate block holding filter bytes and rows.
    std::size_t at = 8;
    std::vector<uint8_t> rows;
    bool sawEnd = false;
    // A chunk has 12 bytes besides its data: length, type and checksum. Less than that left over
    // cannot be another chunk.
    while (at + 12 <= png.size()) {
        const uint32_t length = readBigEndian(&png[at]);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        if (type == "IDAT") {
            const uint8_t* z = &png[at + 8];
            // Two bytes of zlib header and one of block header come first, then the block's length
            // with the low byte first. Its complement takes two more bytes, so the data itself
            // starts at z + 7.
            const uint32_t stored = z[3] | (z[4] << 8);
            rows.assign(z + 7, z + 7 + stored);
        }
        // Set anew for each chunk, so it ends up true only when the end marker is the last one.
        sawEnd = type == "IEND";
        at += 12 + length;
    }
    EXPECT_TRUE(sawEnd);
    // Each row has one filter byte and three pixels of four bytes, 13 in all, which makes 26 for
    // the two rows.
    ASSERT_EQ(rows.size(), 2u * (1 + 3 * 4));
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1 + 4 * 2], 160) << "red of pixel (2, 0)";
    // The second row starts at 13; one step passes its filter byte and one more its red value,
    // which leads to 15. The green there is 1 * 200.
    EXPECT_EQ(rows[13 + 1 + 1], 200) << "green of pixel (0, 1)";

    const auto dir = std::filesystem::path(testing::TempDir());
    EXPECT_EQ(writePng(image, dir / "tiny.png"), "");
    // The file on disk is as long as the bytes encoded in memory, so writing adds or loses
    // nothing.
    EXPECT_EQ(std::filesystem::file_size(dir / "tiny.png"), png.size());
    // A folder that does not exist and an image without pixels must both be told apart from the
    // successful write above.
    EXPECT_NE(writePng(image, "/nonexistent-dir/x.png"), "");
    EXPECT_NE(writePng(RgbaImage(), dir / "empty.png"), "");
    EXPECT_EQ(writePpm(image, dir / "tiny.ppm"), "");
}

TEST(WindowOptions, ParsesSizesAndRejectsNonsense) {
    EXPECT_EQ(parseWindowSize("1280x720"), glm::ivec2(1280, 720));
    EXPECT_EQ(parseWindowSize("1920X1080"), glm::ivec2(1920, 1080));
    // Besides missing, extra and non-numeric parts, the list holds two well-formed sizes that are
    // turned down for their range: 100x100 is too small and 99999x720 too wide.
    for (const char* bad :
         {"", "1280", "x720", "1280x", "12a0x720", "1280x720x3", "-5x100", "100x100", "99999x720"})
        EXPECT_FALSE(parseWindowSize(bad).has_value()) << bad;
}

}  // namespace
}  // namespace tv
