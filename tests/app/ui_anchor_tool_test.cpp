// The layout aid on the command line: a scene's rectangles re-anchored and printed, nothing kept.
#include <array>
#include <cstdio>
#include <optional>
#include <sstream>

#include "headless_run.hpp"

namespace tv::testing {
namespace {

using UiAnchorTool = HeadlessRun;

/// One printed change: "PATH  min (x, y) -> (x, y)  max (x, y) -> (x, y)".
struct PrintedChange {
    std::string path;
    std::array<float, 8> values{};  ///< old min, new min, old max, new max; x then y

    float newMinX() const { return values[2]; }
    float newMaxX() const { return values[6]; }
};

std::string fourPlaces(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
    return text;
}

/// The change `line` prints, or nothing when the line is not one in exactly that form (four decimal
/// places to every number, nothing before or after).
std::optional<PrintedChange> parseChange(const std::string& line) {
    const std::size_t gap = line.find("  min (");
    if (gap == std::string::npos || gap == 0)
        return std::nullopt;
    PrintedChange c;
    c.path = line.substr(0, gap);
    std::array<float, 8>& v = c.values;
    if (std::sscanf(line.c_str() + gap, "  min (%f, %f) -> (%f, %f)  max (%f, %f) -> (%f, %f)", &v[0], &v[1],
                    &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) != 8)
        return std::nullopt;
    // Written back the way the aid prints: the same line, or it was not in that form.
    std::string again = c.path;
    for (int i = 0; i < 8; i += 2)
        again += std::string(i == 0   ? "  min ("
                             : i == 4 ? "  max ("
                                      : " -> (") +
                 fourPlaces(v[i]) + ", " + fourPlaces(v[i + 1]) + ")";
    if (again != line)
        return std::nullopt;
    return c;
}

/// The change printed for `path` in `out`, if any.
std::optional<PrintedChange> changeOf(const std::string& out, const std::string& path) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (std::optional<PrintedChange> c = parseChange(line); c && c->path == path)
            return c;
    return std::nullopt;
}

TEST_F(UiAnchorTool, PrintsEveryRectangleOfTheScenesCanvasesAndKeepsNothing) {
    const std::string home = "HOME=" + dir_.string() + " XDG_DATA_HOME=" + (dir_ / "data").string();
    const RunResult r = runBinary("--ui-anchor MainMenuScene", home);
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("# MainMenuScene at 1280x720", 0), 0u) << line;
    int changes = 0;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) == 0) {
            last = line;
            continue;
        }
        const std::optional<PrintedChange> c = parseChange(line);
        EXPECT_TRUE(c && c->path.rfind("MenuCanvas/", 0) == 0) << line;
        EXPECT_EQ(line.find("-0.0000"), std::string::npos) << line;
        ++changes;
    }
    EXPECT_GT(changes, 100) << "the menu's screens are many rectangles";
    EXPECT_EQ(last, "# " + std::to_string(changes) + " rectangles re-anchored");
    EXPECT_FALSE(fs::exists(dir_ / "data" / "torvanta")) << "the player's store is never touched";
}

TEST_F(UiAnchorTool, OneObjectAloneAndAWholeRectangleStretchedOverItsParent) {
    // The main panel fills the canvas: its anchors are already its edges, and stay so.
    const RunResult r = runBinary("--ui-anchor MainMenuScene:MenuCanvas/MainPanel");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nMenuCanvas/MainPanel  min (0.0000, 0.0000) -> (0.0000, 0.0000)  "
                         "max (1.0000, 1.0000) -> (1.0000, 1.0000)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("MenuCanvas/Garage"), std::string::npos) << "only below the object asked for";
}

// The menus' columns slide in as the scene opens: the aid anchors where the scene laid them out,
// on the screen, not where they are on their way in from beyond its edge.
TEST_F(UiAnchorTool, SlidingPanelsAreAnchoredAtTheirLaidOutPlace) {
    const struct {
        const char* target;
        const char* button;  ///< of the column, laid out 60 px in from the right edge
    } cases[] = {
        {"MainMenuScene:MenuCanvas/MainPanel", "MenuCanvas/MainPanel/PlayButton"},
        {"MenuLive:LiveCanvas/MainPanel", "LiveCanvas/MainPanel/LevelsButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const RunResult r = runBinary(std::string("--ui-anchor ") + c.target);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::optional<PrintedChange> button = changeOf(r.out, c.button);
        ASSERT_TRUE(button) << r.out.substr(0, 1200);
        EXPECT_NEAR(button->newMaxX(), (1280 - 60) / 1280.0f, 1e-4f);
        EXPECT_GT(button->newMinX(), 0.5f);
        EXPECT_EQ(r.out.find("(-"), std::string::npos) << "nothing anchored beyond the left or bottom edge";
    }
}

TEST_F(UiAnchorTool, AnUnknownSceneOrObjectIsOneLineAndExitCodeTwo) {
    for (const char* target : {"NoSuchScene", "MainMenuScene:No/Such/Object"}) {
        const RunResult r = runBinary(std::string("--ui-anchor ") + target);
        EXPECT_EQ(r.code, 2) << target;
        EXPECT_TRUE(r.out.empty()) << target;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace tv::testing
