#include "platform/audio/sdl_audio_backend.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio_test_util.hpp"

namespace tv {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty()) {
            unsetenv(name_);
        } else {
            setenv(name_, old_.c_str(), 1);
        }
    }

  private:
    const char* name_;
    std::string old_;
};

TEST(SdlAudioBackend, WithoutARealDeviceFallsBackToSilenceWithOneLogLine) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        ScopedEnv env("SDL_AUDIODRIVER", driver);
        std::vector<std::string> lines;
        Mixer mixer;
        SdlAudioBackend backend([&](std::string_view line) { lines.emplace_back(line); });

        EXPECT_TRUE(backend.start(mixer));
        EXPECT_TRUE(backend.isSilent());
        EXPECT_EQ(backend.name(), "sdl:silent");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("running silent"), std::string::npos) << lines[0];

        // Silent or not, time still passes for the voices.
        const VoiceId voice = mixer.play(test::constantClip(0.5f, 480, "click"), {.oneShot = true});
        backend.advance(0.02);
        EXPECT_FALSE(mixer.isActive(voice));
        mixer.update();
        EXPECT_EQ(backend.fallback().events().size(), 2u);

        backend.stop();
        backend.stop();
        EXPECT_EQ(lines.size(), 1u);
    }
}

}  // namespace
}  // namespace tv
