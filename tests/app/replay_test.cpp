// Recording a run and playing it back: a bug report is one small scenario file.
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/replay_events.hpp"
#include "headless_run.hpp"

namespace tv::testing {
namespace {

using Replays = HeadlessRun;

// A player's keys: the throttle held from the end of the countdown, nitro, a pause and a resume,
// the horn, a touch of steering, over a one-way level driven to its finish (30 frames a second).
const char* const kDrive = R"({"seed": 11, "frame_dt": 0.0333333, "prefs": {"OneWayLevels": 1}, "level": 1,
    "scene": "Level1", "steps": [{"replay": {"frames": 1500, "events": [
        [1, "kd", "Up"], [300, "kp", "N"], [420, "kp", "P"], [450, "kp", "P"], [600, "kp", "H"],
        [700, "kd", "Left"], [712, "ku", "Left"], [760, "kd", "Right"], [772, "ku", "Right"]]}},
        {"snapshot": "driven"}]})";

// A player's fingers on the virtual display's keyboard: keys pressed through the X server's test
// extension reach the game's window as a real keyboard's would.
class XKeyboard {
  public:
    explicit XKeyboard(const std::string& display) {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_)
            return;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
        keysym_ = reinterpret_cast<unsigned long (*)(const char*)>(dlsym(x11_, "XStringToKeysym"));
        keycode_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11_, "XKeysymToKeycode"));
        flush_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XFlush"));
        fake_ =
            reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst_, "XTestFakeKeyEvent"));
        if (open_ && close_ && keysym_ && keycode_ && flush_ && fake_)
            display_ = open_(display.c_str());
    }
    ~XKeyboard() {
        if (display_)
            close_(display_);
        if (xtst_)
            dlclose(xtst_);
        if (x11_)
            dlclose(x11_);
    }
    bool ready() const { return display_ != nullptr; }
    void key(const char* name, bool down) {
        fake_(display_, keycode_(display_, keysym_(name)), down ? 1 : 0, 0);
        flush_(display_);
    }

  private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    unsigned long (*keysym_)(const char*) = nullptr;
    unsigned char (*keycode_)(void*, unsigned long) = nullptr;
    int (*flush_)(void*) = nullptr;
    int (*fake_)(void*, unsigned, int, unsigned long) = nullptr;
};

// A virtual display of the test's own, so that the keys it types reach its window and no window of
// another test run beside it. Empty when it cannot be started.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        const std::string fd = std::to_string(ready[1]);
        const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "640x480x24", "-nolisten",  "tcp",      nullptr};
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            pid_ = 0;
        close(ready[1]);
        char number[16] = {};
        std::size_t got = 0;
        for (ssize_t n; pid_ && got < sizeof number - 1 && (n = read(ready[0], number + got, 1)) > 0;)
            if (number[got++] == '\n')
                break;
        close(ready[0]);
        if (got > 1)
            name_ = ":" + std::string(number, got - 1);
    }
    ~PrivateDisplay() {
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = 0;
    std::string name_;
};

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// True once `file` holds `text` (the game says so on its error stream when its engine is up).
bool waitForText(const fs::path& file, const std::string& text, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.1) {
        std::ifstream in(file);
        const std::string now((std::istreambuf_iterator<char>(in)), {});
        if (now.find(text) != std::string::npos)
            return true;
        pause(0.1);
    }
    return false;
}

json endOf(const json& report) {
    return report["snapshots"].back();
}

TEST_F(Replays, ARunRecordedInTheWindowEndsTheSameWhenPlayedBackHeadless) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display: run under xvfb-run (the test script does)";
    // A display of its own: a window of another test opening over this one would take the focus,
    // which releases every held key and pauses the game, as it should for a player.
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no virtual display of the test's own (Xvfb)";
    const std::string recording = (dir_ / "recorded.json").string();
    const RunResult window = runBinary("--scenario " + writeScenario(kDrive) + " --size 480x270 --record " +
                                           recording + " --data-dir " + (dir_ / "data").string(),
                                       "DISPLAY=" + display.name() + " SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(window.code, 0) << window.err;
    const json played = json::parse(window.out);
    const json& end = endOf(played);
    ASSERT_EQ(end["controller"]["fields"]["LevelCompleteCallOnce"], false) << "the drive won the level";

    const RunResult replay = runBinary("--headless --scenario " + recording);
    ASSERT_EQ(replay.code, 0) << replay.err << replay.out.substr(0, 1500);
    const json again = json::parse(replay.out);
    ASSERT_TRUE(again["ok"].get<bool>()) << again["errors"].dump();
    const json& replayed = endOf(again);
    EXPECT_EQ(replayed["scene"], end["scene"]);
    EXPECT_EQ(replayed["controller"]["fields"]["LevelCompleteCallOnce"], false);
    EXPECT_NEAR(replayed["controller"]["fields"]["CurrentScore"].get<double>(),
                end["controller"]["fields"]["CurrentScore"].get<double>(), 1e-3);
    EXPECT_EQ(again["prefs"]["GameScore"], played["prefs"]["GameScore"]);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(replayed["player"]["position"][i].get<double>(),
                    end["player"]["position"][i].get<double>(), 1e-3);
}

// The player's own window, not a scenario: keys pressed on the keyboard while a level runs, the
// window closed from outside, and the recording it leaves ends the same way when played headless.
TEST_F(Replays, APlayersWindowRunWithItsKeysIsRecordedAndPlaysBackTheSame) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display: run under xvfb-run (the test script does)";
    PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no virtual display of the test's own (Xvfb)";
    XKeyboard keyboard(display.name());
    if (!keyboard.ready())
        GTEST_SKIP() << "the display has no test extension to type with";
    const fs::path recording = dir_ / "played.json";
    const fs::path errors = dir_ / "window-stderr.txt";
    const std::string command =
        "DISPLAY=" + display.name() + " SDL_AUDIODRIVER=dummy exec " + std::string(TV_TORVANTA_BIN) +
        " --scene Level1 --level 1 --size 480x270 --seed 5 --record " + recording.string() + " --data-dir " +
        (dir_ / "data").string() + " 2>" + errors.string();
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t window = 0;
    ASSERT_EQ(posix_spawn(&window, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
    // The window opens before the engine whose sound the game announces.
    const bool up = waitForText(errors, "sounds being made", 30);
    if (up) {
        pause(1.0);
        keyboard.key("Up", true);
        pause(2.5);
        keyboard.key("Left", true);
        pause(0.3);
        keyboard.key("Left", false);
        pause(1.0);
        keyboard.key("Up", false);
        pause(0.5);
    }
    kill(window, SIGTERM);  // the window closes as if its close button was pressed
    int status = 0;
    waitpid(window, &status, 0);
    ASSERT_TRUE(up) << "the window never came up";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::ifstream in(recording);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const json file = json::parse(text, nullptr, false, /*ignore_comments=*/true);
    ASSERT_TRUE(file.is_object()) << text.substr(0, 400);
    EXPECT_EQ(file["seed"], 5);
    EXPECT_EQ(file["scene"], "Level1");
    EXPECT_NE(text.find(R"("kd","Up")"), std::string::npos);
    EXPECT_NE(text.find(R"("ku","Left")"), std::string::npos);
    const json& end = file["steps"].back()["expect"];
    ASSERT_TRUE(end.contains("player") && end.contains("controller")) << end.dump();

    // The playback ends on the expect step the recording closes with: same place, score, outcome.
    const RunResult replay = runBinary("--headless --scenario " + recording.string());
    ASSERT_EQ(replay.code, 0) << replay.err << replay.out.substr(0, 1500);
    const json again = json::parse(replay.out);
    const json& replayed = endOf(again);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(replayed["player"]["position"][i].get<double>(), end["player"][i].get<double>(), 0.01);
}

TEST_F(Replays, ARecordingHoldsTheStartAndTheInputAndItsPlaybackFailsWhenTheEndDiffers) {
    const std::string recording = (dir_ / "recorded.json").string();
    const RunResult recorded =
        run(std::string(kDrive).replace(std::string(kDrive).find("\"level\": 1"), 10, "\"level\": 2"),
            "--record " + recording);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    std::ifstream in(recording);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty());
    const json file = json::parse(text, nullptr, false, /*ignore_comments=*/true);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["seed"], 11);
    EXPECT_EQ(file["level"], 2);
    EXPECT_EQ(file["scene"], "Level1");
    EXPECT_EQ(file["prefs"]["OneWayLevels"], 1);
    EXPECT_EQ(file["ads"]["available"], false);
    const json& replay = file["steps"][0]["replay"];
    EXPECT_EQ(replay["frames"], 1500);
    EXPECT_EQ(replay["events"].size(), 9u);
    EXPECT_EQ(replay["events"][0], json::parse(R"([1, "kd", "Up"])"));

    EXPECT_EQ(runBinary("--headless --scenario " + recording).code, 0);
    // The same file with another ending does not pass: the run no longer ends as recorded.
    std::string changed = text;
    const std::size_t score = changed.find("\"CurrentScore\":");
    ASSERT_NE(score, std::string::npos);
    const std::size_t value = score + std::string("\"CurrentScore\":").size();
    changed.replace(value, changed.find_first_of(",}", value) - value, "1");
    const RunResult differs = run(changed);
    EXPECT_EQ(differs.code, 1);
    EXPECT_NE(differs.out.find("not as expected: CurrentScore"), std::string::npos)
        << differs.out.substr(0, 800);
}

TEST_F(Replays, RecordingIsRefusedWhereThereIsNoPlayersInputToRecord) {
    for (const char* arguments : {"--headless --autopilot --record x.json", "--headless --record x.json",
                                  "--headless --audit-levels --record x.json"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runBinary(arguments).code, 2);
    }
    // A recording that could not be written is refused before the run, in one line.
    const std::string scenario = writeScenario(kDrive);
    for (const std::string& target : {std::string("/no/such/folder/run.json"), dir_.string()}) {
        SCOPED_TRACE(target);
        const RunResult r = runBinary("--headless --scenario " + scenario + " --record " + target);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("cannot record to"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "the run did not start";
    }
}

// Every kind of event survives the round trip through its JSON form.
TEST(ReplayEvents, EachKindReadsBackAsItWasWritten) {
    const char* const cases[] = {R"([0, "kd", "Up"])",
                                 R"([3, "ku", "W"])",
                                 R"([4, "kp", "Escape"])",
                                 R"([5, "pd", 2, 100.5, 200.0])",
                                 R"([5, "pm", 2, 110.0, 210.0])",
                                 R"([6, "pu", 2, 110.0, 210.0])",
                                 R"([7, "pc", 3])",
                                 R"([8, "pad", [true, 0.5, -0.25, 0.0, 0.0, 0.0, 1.0, 5]])",
                                 R"([9, "tilt", 0.25, -0.5, -0.75])",
                                 R"([10, "hover", 12.0, 34.0])",
                                 R"([11, "nohover"])",
                                 R"([12, "release"])",
                                 R"([13, "pause", 1])",
                                 R"([14, "screen", 1920, 1080])"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string problem;
        const std::optional<TimedReplayEvent> event = replayEventFromJson(json::parse(text), problem);
        ASSERT_TRUE(event) << problem;
        EXPECT_EQ(replayEventToJson(*event), json::parse(text));
    }
    for (const char* bad :
         {R"([-1, "kd", "Up"])", R"([0, "kd", "Nope"])", R"([0, "fly"])", R"([0, "pd", 1, 5])",
          R"([0, "pause", 2])", R"([0, "screen", 0, 10])", R"({"frame": 0})"}) {
        std::string problem;
        EXPECT_FALSE(replayEventFromJson(json::parse(bad), problem)) << bad;
        EXPECT_FALSE(problem.empty());
    }
}

}  // namespace
}  // namespace tv::testing
