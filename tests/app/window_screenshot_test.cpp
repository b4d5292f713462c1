// Starts the real game in a window (a virtual display in CI), drives it through a scenario and
// checks what was drawn: the start scene and the sandbox while the car drives.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture readPpm(const fs::path& path) {
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || p.width <= 0 || p.height <= 0)
        return {};
    p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
    in.read(reinterpret_cast<char*>(p.rgb.data()), static_cast<std::streamsize>(p.rgb.size()));
    return in ? p : Picture{};
}

/// Distinct colours, coarsened so noise does not count.
size_t colourCount(const Picture& p) {
    std::set<int> colours;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
        colours.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3));
    return colours.size();
}

/// Mean colour of a box given in fractions of the picture, origin top-left.
std::array<double, 3> meanColour(const Picture& p, double x0, double y0, double x1, double y1) {
    std::array<double, 3> sum{};
    long n = 0;
    for (int y = static_cast<int>(y0 * p.height); y < static_cast<int>(y1 * p.height); ++y)
        for (int x = static_cast<int>(x0 * p.width); x < static_cast<int>(x1 * p.width); ++x, ++n)
            for (int c = 0; c < 3; ++c)
                sum[c] += p.at(x, y)[c];
    for (double& v : sum)
        v /= std::max(n, 1L);
    return sum;
}

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

double meanDifference(const Picture& a, const Picture& b) {
    double total = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        total += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return total / static_cast<double>(a.rgb.size());
}

class WindowScreenshots : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run (the test script does)";
        char pattern[] = "/tmp/torvanta-shots-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty())
            fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(WindowScreenshots, TheStartSceneAndTheDrivingSandboxAreDrawn) {
    const fs::path scenario = dir_ / "shots.json";
    // The start scene's picture fades in over its first 0.75 s: the first shot is taken once it is up.
    std::ofstream(scenario) << R"({"steps": [
        {"frames": 50}, {"screenshot": ")"
                            << (dir_ / "start.ppm").string() << R"("},
        {"until": {"scene": "MainMenuScene"}, "timeout": 5}, {"frames": 3},
        {"call": {"component": "SceneOpener", "op": "Open", "arg": "Sandbox"}},
        {"until": {"scene": "Sandbox"}, "timeout": 3}, {"frames": 20},
        {"hold": {"throttle": 1}}, {"wait": 2}, {"screenshot": ")"
                            << (dir_ / "drive1.ppm").string() << R"("},
        {"wait": 1}, {"screenshot": ")"
                            << (dir_ / "drive2.ppm").string() << R"("}]})";
    const std::string command = std::string("SDL_AUDIODRIVER=dummy ") + TV_TORVANTA_BIN + " --scenario " +
                                scenario.string() + " --size 960x540 --data-dir " + (dir_ / "data").string() +
                                " --report " + (dir_ / "report.json").string() + " 2>" +
                                (dir_ / "err.txt").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << std::ifstream(dir_ / "err.txt").rdbuf();

    const Picture start = readPpm(dir_ / "start.ppm");
    ASSERT_EQ(start.width, 960);
    ASSERT_EQ(start.height, 540);
    EXPECT_GT(colourCount(start), 4u) << "the start scene is blank or one colour";
    // The title in the middle stands out from the backdrop in the corner.
    EXPECT_GT(distance(meanColour(start, 0.3, 0.38, 0.7, 0.5), meanColour(start, 0, 0, 0.1, 0.1)), 30);

    const Picture drive1 = readPpm(dir_ / "drive1.ppm");
    const Picture drive2 = readPpm(dir_ / "drive2.ppm");
    ASSERT_EQ(drive1.rgb.size(), drive2.rgb.size());
    ASSERT_FALSE(drive1.rgb.empty());
    EXPECT_GT(colourCount(drive1), 40u) << "the sandbox is blank or flat";
    // The speed readout at the top differs from the sky beside it; the pedals from the road.
    EXPECT_GT(distance(meanColour(drive1, 0.45, 0.02, 0.55, 0.1), meanColour(drive1, 0.05, 0.02, 0.15, 0.1)),
              30);
    EXPECT_GT(distance(meanColour(drive1, 0.88, 0.7, 0.96, 0.95), meanColour(drive1, 0.55, 0.7, 0.63, 0.95)),
              20);
    // The car moved: the road and the scenery slid by.
    EXPECT_GT(meanDifference(drive1, drive2), 2.0);
}

}  // namespace
