/*
 * Checks the link filter and the Device subsystem, which handles links, shares, vibration, the
 * busy indicator, the pointer, pause notices and quitting. A link first passes checkOpenableLink
 * and is then recorded in a headless run or handed to the launcher in a windowed one. The fixture
 * replaces the launcher with one that notes its arguments, so no browser opens. Most actions leave
 * a record on the device, and those with a duration follow real time, even while the game is
 * frozen.
 */
#include "platform/services/device.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/services/link_check.hpp"
#include "platform/services/services_test_support.hpp"

namespace tv {
namespace {

TEST(LinkCheck, OnlyWebLinksWithAHostAndPlainCharactersPass) {
    struct Case {
        std::string url;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"https://torvanta.example/store/torvanta", true},
        {"HTTP://Torvanta.example", true},
        {"https://torvanta.example/share?u=https%3A%2F%2Fx&v=1", true},
        {"https://torvanta.example/a;b|c&d$(id)`id`'\"<>", true},
        {"javascript:alert(1)", false},
        {"JAVASCRIPT://torvanta.example/%0Aalert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://torvanta.example/file", false},
        {"https:torvanta.example", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"-https://torvanta.example", false},
        {" https://torvanta.example", false},
        {"https://torvanta.example/a b", false},
        {"https://torvanta.example/\n--help", false},
        {"https://torvanta.example/\xC3\xA9", false},
        {"", false},
        {"https://torvanta.example/" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const LinkCheck check = checkOpenableLink(c.url);
        EXPECT_EQ(check.ok, c.ok);
        // A reason is given exactly when the link is refused.
        EXPECT_EQ(check.problem.empty(), c.ok);
    }
}

class DeviceTest : public ::testing::Test {
  protected:
    Device& addDevice(bool headless, bool launcherWorks = true) {
        DeviceConfig config;
        config.headless = headless;
        config.links.otherGameLinks = {"https://games.example/1", "https://games.example/2",
                                       "https://games.example/3", "https://games.example/4"};
        // The flag is copied because this lambda is called after addDevice has returned; the calls
        // themselves are noted in the fixture.
        config.launcher = [this, launcherWorks](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherWorks;
        };
        return engine->addSubsystem(std::make_unique<Device>(*engine, config));
    }

    std::unique_ptr<Engine> engine = test::makeEngine();
    std::vector<std::vector<std::string>> launched;
};

TEST_F(DeviceTest, ALinkGoesToTheOpenerAsOneArgumentWhateverItHolds) {
    Device& device = addDevice(false);
    const std::string url = "https://torvanta.example/x;rm$(id)|y&z=`w`";
    EXPECT_TRUE(device.openLink(url));
    ASSERT_EQ(launched.size(), 1u);
    // The opener's name and the link are separate entries, so nothing in the link can split it or
    // add a further argument.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
    ASSERT_EQ(device.linkRequests().size(), 1u);
    EXPECT_EQ(device.linkRequests()[0].outcome, LinkOutcome::Launched);
}

TEST_F(DeviceTest, RefusedLinksAreLoggedAndNeverLaunched) {
    Device& device = addDevice(false);
    // The last link has an allowed scheme and host and is refused for its spaces, so the scheme is
    // not the only thing tested here.
    for (const char* url : {"javascript:alert(1)", "file:///home", "https://x.example/a b; reboot"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(device.openLink(url));
        // Refused links are recorded too, with their own outcome.
        EXPECT_EQ(device.linkRequests().back().outcome, LinkOutcome::Refused);
    }
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(test::logLinesContaining(*engine, "refused to open a link"), 3);
}

TEST_F(DeviceTest, HeadlessRunsRecordLinksWithoutLaunching) {
    Device& device = addDevice(true);
    engine->runFor(1);
    // True means that the link was accepted, not that anything was opened, so callers behave the
    // same in headless runs.
    EXPECT_TRUE(device.openLink(device.links().otherGameLinks[2]));
    EXPECT_TRUE(launched.empty());
    ASSERT_EQ(device.linkRequests().size(), 1u);
    EXPECT_EQ(device.linkRequests()[0].outcome, LinkOutcome::Recorded);
    EXPECT_EQ(device.linkRequests()[0].url, device.links().otherGameLinks[2]);
    EXPECT_NEAR(device.linkRequests()[0].gameTime, 1.0, 0.02);
}

TEST_F(DeviceTest, AVibrationIsRecordedAndLeftForTheWindowOnlyWhenThereIsOne) {
    Device& headless = addDevice(true);
    headless.vibrate(0.25f);
    ASSERT_EQ(headless.vibrations().size(), 1u);
    EXPECT_FLOAT_EQ(headless.vibrations()[0].seconds, 0.25f);
    // The pulse is in the record but is not kept waiting, since no window would ever collect it.
    EXPECT_EQ(headless.takePendingVibration(), 0.0f) << "nothing to buzz without a window";

    // A second engine keeps this windowed device apart from the headless one above.
    auto windowed = test::makeEngine();
    Device& device =
        windowed->addSubsystem(std::make_unique<Device>(*windowed, DeviceConfig{.headless = false}));
    device.vibrate(0.2f);
    device.vibrate(0.5f);
    // Not-a-number fails every ordering comparison and could slip through a plain limit check, so
    // it has to be turned into 0 explicitly. The next call shows the upper limit: 30 becomes 2.
    device.vibrate(std::nanf(""));
    device.vibrate(30);
    EXPECT_EQ(device.vibrations().size(), 4u);
    EXPECT_FLOAT_EQ(device.vibrations()[2].seconds, 0.0f);
    EXPECT_FLOAT_EQ(device.vibrations()[3].seconds, 2.0f) << "held to two seconds";
    // Waiting pulses are merged by taking the longest, not the sum or the latest: of 0.2, 0.5, 0
    // and 2 seconds, 2 is handed over. Taking it also clears it.
    EXPECT_FLOAT_EQ(device.takePendingVibration(), 2.0f) << "the longest waiting pulse";
    EXPECT_EQ(device.takePendingVibration(), 0.0f) << "taken once";
}

TEST_F(DeviceTest, AnOpenerThatCannotStartIsReported) {
    Device& device = addDevice(false, /*launcherWorks=*/false);
    // The result is still true because the link itself was fine; the failed start shows only in
    // the outcome and the log.
    EXPECT_TRUE(device.openLink("https://torvanta.example/"));
    EXPECT_EQ(device.linkRequests()[0].outcome, LinkOutcome::LaunchFailed);
    EXPECT_TRUE(test::logContains(*engine, "could not start xdg-open"));
}

TEST_F(DeviceTest, AShareIsRecordedLoggedAndShownForAFewRealSeconds) {
    Device& device = addDevice(false);
    engine->setTimeScale(0);
    device.shareLink("Torvanta:", "https://torvanta.example/store/torvanta");
    ASSERT_EQ(device.shares().size(), 1u);
    EXPECT_EQ(device.shares()[0].title, "Torvanta:");
    EXPECT_EQ(device.noticeText(), "Torvanta: https://torvanta.example/store/torvanta");
    EXPECT_TRUE(test::logContains(*engine, "share: Torvanta: https://torvanta.example/store/torvanta"));
    // 3.9 + 0.2 is 4.1 seconds, so the notice ends after about four real seconds although game
    // time stands still.
    engine->runFor(3.9f);
    EXPECT_TRUE(device.noticeCountdown().running());
    engine->runFor(0.2f);
    EXPECT_FALSE(device.noticeCountdown().running());
    EXPECT_TRUE(launched.empty()) << "sharing opens nothing";
}

TEST_F(DeviceTest, HeadlessSharesAreOnlyRecorded) {
    Device& device = addDevice(true);
    device.shareLink("Torvanta:", "https://torvanta.example/store/torvanta");
    EXPECT_EQ(device.shares().size(), 1u);
    EXPECT_FALSE(device.noticeCountdown().running());
    // Without a window there is no notice, and no log line either; the record is the only trace of
    // the share.
    EXPECT_TRUE(engine->log().lines().empty());
}

TEST_F(DeviceTest, BusyIndicatorKeepsItsStyleAndSpinsInRealTime) {
    Device& device = addDevice(true);
    EXPECT_FALSE(device.busyIndicatorSpinning());
    device.setBusyIndicatorStyle(BusyIndicatorStyle::SmallInverted);
    device.startBusyIndicator();
    engine->setTimeScale(0);
    engine->runFor(1);
    EXPECT_TRUE(device.busyIndicatorSpinning());
    EXPECT_EQ(device.busyIndicatorStyle(), BusyIndicatorStyle::SmallInverted);
    // The second is counted in full with the time scale at 0, so a spinner keeps turning while the
    // game is frozen.
    EXPECT_NEAR(device.busyIndicatorSeconds(), 1.0, 0.02);
    device.startBusyIndicator();  // a second start does not jump the animation back
    EXPECT_NEAR(device.busyIndicatorSeconds(), 1.0, 0.02);
    device.stopBusyIndicator();
    EXPECT_FALSE(device.busyIndicatorSpinning());
    // Stopping sets the time back to 0, so the next start begins the animation afresh.
    EXPECT_EQ(device.busyIndicatorSeconds(), 0.0);
}

/// Notes the app pause notices it receives.
class PauseListener : public Behaviour<PauseListener> {
  public:
    static constexpr const char* kTypeName = "PauseListener";
    void onApplicationPause(bool paused) override { notices.push_back(paused); }
    std::vector<bool> notices;
};

TEST_F(DeviceTest, QuitPointerAndPauseNoticesReachTheEngine) {
    Device& device = addDevice(true);
    PauseListener& listener = engine->scene().createObject("Listener").addComponent<PauseListener>();
    engine->runFrame(test::kFrame);

    device.applicationPaused(true);
    device.applicationPaused(false);
    // No frame runs between the calls and this check, so the notices must reach the listener
    // during the calls and in their order.
    EXPECT_EQ(listener.notices, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine->applicationPaused());

    EXPECT_TRUE(device.pointerVisible());
    device.setPointerVisible(false);
    EXPECT_FALSE(device.pointerVisible());

    EXPECT_FALSE(engine->quitRequested());
    device.quit();
    // Quitting only raises a request on the engine; the call returns normally and whoever runs the
    // frames has to act on it.
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace tv
