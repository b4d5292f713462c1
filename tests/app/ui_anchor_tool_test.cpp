// The layout aid on the command line: a scene's rectangles re-anchored and printed, nothing kept.
#include <regex>
#include <sstream>

#include "headless_run.hpp"

namespace tv::testing {
namespace {

using UiAnchorTool = HeadlessRun;

TEST_F(UiAnchorTool, PrintsEveryRectangleOfTheScenesCanvasesAndKeepsNothing) {
    const std::string home = "HOME=" + dir_.string() + " XDG_DATA_HOME=" + (dir_ / "data").string();
    const RunResult r = runBinary("--ui-anchor MainMenuScene", home);
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("# MainMenuScene at 1280x720", 0), 0u) << line;
    const std::regex change(
        R"(^MenuCanvas/\S.* {2}min \(-?\d+\.\d{4}, -?\d+\.\d{4}\) -> \(-?\d+\.\d{4}, -?\d+\.\d{4}\) {2})"
        R"(max \(-?\d+\.\d{4}, -?\d+\.\d{4}\) -> \(-?\d+\.\d{4}, -?\d+\.\d{4}\)$)");
    int changes = 0;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) == 0) {
            last = line;
            continue;
        }
        EXPECT_TRUE(std::regex_match(line, change)) << line;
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
        const char* line;
    } cases[] = {
        {"MainMenuScene:MenuCanvas/MainPanel",
         R"(\nMenuCanvas/MainPanel/PlayButton  min \(1\.0000, 0\.5000\) -> \(0\.\d{4}, 0\.\d{4}\)  )"
         R"(max \(1\.0000, 0\.5000\) -> \(0\.\d{4}, 0\.\d{4}\)\n)"},
        {"MenuLive:LiveCanvas/MainPanel",
         R"(\nLiveCanvas/MainPanel/LevelsButton  min \(1\.0000, 0\.5000\) -> \(0\.\d{4}, 0\.\d{4}\)  )"
         R"(max \(1\.0000, 0\.5000\) -> \(0\.\d{4}, 0\.\d{4}\)\n)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const RunResult r = runBinary(std::string("--ui-anchor ") + c.target);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(std::regex_search(r.out, std::regex(c.line))) << r.out.substr(0, 1200);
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
