// Opening the window where there is no display: the player gets one line saying so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/render/gl/window.hpp"

namespace tv {
namespace {

// Run by the test below in a child process that has no display; prints what the window said.
TEST(WindowProbe, DISABLED_OpenWithoutDisplay) {
    std::string error;
    const auto window = Window::open(WindowOptions{}, error);
    std::printf("opened=%d\nerror=%s\n", window ? 1 : 0, error.c_str());
}

TEST(Window, WithoutADisplayExplainsInOneLineAndPointsToHeadless) {
    std::array<char, 4096> self{};
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
        std::string(self.data(), static_cast<std::size_t>(length)) +
        "' --gtest_also_run_disabled_tests --gtest_filter=WindowProbe.DISABLED_OpenWithoutDisplay";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), child))
        output += buffer.data();
    pclose(child);
    const std::size_t at = output.find("error=");
    ASSERT_NE(at, std::string::npos) << output;
    const std::string error = output.substr(at + 6, output.find('\n', at) - at - 6);
    EXPECT_NE(output.find("opened=0"), std::string::npos);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

}  // namespace
}  // namespace tv
