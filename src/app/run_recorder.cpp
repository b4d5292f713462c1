/*
 * Turns a live run into a scenario text that can be played again. begin() notes the starting state
 * and hooks an observer onto the platform's input. From then on record() and onFrameBegin() append
 * events stamped with the frame counter, which onFrameEnd() advances. finish() unhooks the
 * observer, drops the events no frame consumed and writes the start, the events and outcome() as
 * one file. It has to run while the engine still holds the scene the run ended in.
 */
#include "app/run_recorder.hpp"

#include <unistd.h>

#include <fstream>
#include <memory>

#include "app/scenario_runner.hpp"
#include "content/player_car.hpp"
#include "platform/core/engine.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {
namespace {

using json = nlohmann::json;

// The level controller's fields that say how a level came out.
constexpr const char* kOutcomeFields[] = {"LevelCompleteCallOnce", "LevelFailedCallOnce", "CurrentScore",
                                          "TotalHits", "timer"};

}  // namespace

RunRecorder::RunRecorder(Engine& engine, std::filesystem::path file, float frameStep, uint32_t seed)
    : engine_(engine), file_(std::move(file)), frameStep_(frameStep), seed_(seed) {}

RunRecorder& RunRecorder::start(Engine& engine, const std::filesystem::path& file, float frameStep,
                                uint32_t seed, const std::string& firstScene, int levelNus) {
    // One engine has one recorder: a later call gets the first one back, and its own file, step,
    // seed and scene arguments are ignored.
    if (RunRecorder* known = engine.findSubsystem<RunRecorder>())
        return *known;
    RunRecorder& recorder = engine.addSubsystem(std::make_unique<RunRecorder>(engine, file, frameStep, seed));
    recorder.begin(firstScene, levelNus);
    return recorder;
}

void RunRecorder::begin(const std::string& firstScene, int levelNus) {
    Platform& platform = engine_.platform();
    json prefs = json::object();
    for (const auto& [key, value] : platform.store.all())
        prefs[key] = value;
    // These are the baselines for change detection, so a first tilt, pad state or screen size
    // equal to them adds no event.
    const glm::vec2 screen = platform.ui.screenSize();
    screen_ = glm::ivec2(screen);
    paused_ = engine_.applicationPaused();
    lastTilt_ = platform.input.accelerometer();
    lastPad_ = platform.input.gamepad();
    start_ = {
        {"seed", seed_},     {"frame_dt", frameStep_}, {"screen", {screen_.x, screen_.y}}, {"prefs", prefs},
        {"level", levelNus}, {"scene", firstScene},    {"ads", {{"available", false}}}};
    // The observer holds a bare `this`, so it must be cleared before the recorder can go; finish()
    // does that.
    platform.input.setFeedObserver([this](const InputFeed& feed) { record(feed); });
}

void RunRecorder::record(const InputFeed& feed) {
    // A window feeds the tilt and the gamepad every frame whether or not they changed.
    if (feed.kind == InputFeed::Kind::Tilt) {
        if (feed.tilt == lastTilt_)
            return;
        lastTilt_ = feed.tilt;
    }
    if (feed.kind == InputFeed::Kind::Gamepad) {
        const GamepadState& g = feed.gamepad;
        const GamepadState& l = lastPad_;
        // Values are compared exactly, with no dead zone: the smallest stick movement stores the
        // whole pad state again.
        if (g.connected == l.connected && g.leftX == l.leftX && g.leftY == l.leftY && g.rightX == l.rightX &&
            g.rightY == l.rightY && g.leftTrigger == l.leftTrigger && g.rightTrigger == l.rightTrigger &&
            g.buttons == l.buttons)
            return;
        lastPad_ = g;
    }
    ReplayEvent event;
    event.input = feed;
    // frames_ counts finished frames, so input arriving after 5 frames is stamped 5 and belongs to
    // the sixth. The counter only grows, which keeps events_ in frame order.
    events_.push_back({frames_, event});
}

void RunRecorder::onFrameBegin(Engine& engine) {
    // Pauses are polled once a frame; a pause and resume that both fall between two polls leave no
    // event.
    if (engine.applicationPaused() != paused_) {
        paused_ = engine.applicationPaused();
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::Pause;
        event.paused = paused_;
        events_.push_back({frames_, event});
    }
    // The conversion drops fractions, so a change from 1280.2 to 1280.7 is no new size.
    const glm::ivec2 screen(engine.platform().ui.screenSize());
    if (screen != screen_) {
        screen_ = screen;
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::Screen;
        event.screen = screen;
        events_.push_back({frames_, event});
    }
}

void RunRecorder::onFrameEnd(Engine&) {
    ++frames_;
}

json RunRecorder::outcome() const {
    Scene& scene = engine_.scene();
    json expect = {{"scene", scene.name()}, {"within", 0.01}};
    for (const char* type : {"GameMangerScript", "GamePlay"})
        if (const Component* controller = scene.findComponentByTypeName(type)) {
            // Only the first controller type found is used. Fields that are absent, or neither
            // number nor flag, are left out, because checkExpect() would refuse them on playback.
            const json fields = fieldsToJson(*controller);
            json wanted = json::object();
            for (const char* name : kOutcomeFields)
                if (fields.contains(name) && (fields[name].is_number() || fields[name].is_boolean()))
                    wanted[name] = fields[name];
            expect["controller"] = wanted;
            break;
        }
    if (const VehicleController* car = playerCarOf(scene)) {
        const glm::vec3 p = car->transform().position();
        expect["player"] = {p.x, p.y, p.z};
    }
    return expect;
}

std::string RunRecorder::problemWith(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name has an empty parent path, which stands for the current folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string where = "cannot record to '" + file.string() + "': ";
    if (!fs::is_directory(folder, ec))
        return where + "there is no folder '" + folder.string() + "'";
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec))
        return where + "it is not a regular file";
    // An existing file must itself be writable; a new one needs a writable folder to be created
    // in.
    if (::access(fs::exists(file, ec) ? file.c_str() : folder.c_str(), W_OK) != 0)
        return where + "it may not be written";
    return "";
}

std::string RunRecorder::finish() {
    if (finished_)
        return "";
    finished_ = true;
    engine_.platform().input.setFeedObserver(nullptr);
    // What came after the last frame never reached the game.
    std::erase_if(events_, [this](const TimedReplayEvent& e) { return e.frame >= frames_; });
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << "// A run recorded with torvanta --record: " << frames_ << " frames of " << frameStep_
        << " s. Play it again with\n//   torvanta --headless --scenario " << file_.filename().string()
        << "\n// which fails (exit code 1) unless it ends as the run did.\n{\n";
    for (auto it = start_.begin(); it != start_.end(); ++it)
        out << "  " << json(it.key()).dump() << ": " << it.value().dump() << ",\n";
    // checkReplay() refuses an event stamped at or past this count. The trimming above keeps to
    // that rule: with 100 frames the last stamp left is 99.
    out << "  \"steps\": [\n    {\"replay\": {\"frames\": " << frames_ << ", \"events\": [";
    for (std::size_t i = 0; i < events_.size(); ++i)
        out << (i ? ",\n      " : "\n      ") << replayEventToJson(events_[i]).dump();
    out << (events_.empty() ? "" : "\n    ") << "]}},\n";
    out << "    {\"snapshot\": \"recorded-end\"},\n";
    out << "    {\"expect\": " << outcome().dump() << "}\n  ]\n}\n";
    out.close();
    // The stream keeps its error state, so one test after close() covers a failed open, write or
    // final flush.
    return out ? "" : "cannot write the recording to '" + file_.string() + "'";
}

}  // namespace tv
