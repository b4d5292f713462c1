#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/replay_events.hpp"
#include "platform/core/subsystem.hpp"

namespace tv {

class Engine;

/// Records a run as a scenario that plays it again: the seed, the frame step, the screen, the
/// whole store and the level number at the start, the first scene, then everything fed to the
/// game's input frame by frame (keys, pointers, the gamepad, the tilt), the app's pauses and the
/// window's sizes, and at the end what the run came to (the scene, the level controller's outcome
/// and score, where the player's car stands) for the playback to check. Adverts are off in a
/// recorded run: their answers come from a person and a clock. What does not come through the
/// devices (a scenario's held pedals and taps, the autopilot) is not in the recording.
class RunRecorder final : public Subsystem {
  public:
    /// Records `engine`'s run to `file`, `frameStep` seconds a frame; call before the first scene.
    RunRecorder(Engine& engine, std::filesystem::path file, float frameStep, uint32_t seed);
    // No destructor of its own: the engine takes its subsystems down in the order they came, so
    // the input it observes (and the platform) are gone before it, and finish() stops the watching.

    /// The recorder of `engine`, made and added to it (and its input observed) on first use.
    static RunRecorder& start(Engine& engine, const std::filesystem::path& file, float frameStep,
                              uint32_t seed, const std::string& firstScene, int levelNus);

    void onFrameBegin(Engine& engine) override;
    void onFrameEnd(Engine& engine) override;

    /// Why a recording could not be written to `file` ("" when it can: its folder exists and the
    /// file, if it is there already, is a regular file that may be written over).
    static std::string problemWith(const std::filesystem::path& file);

    /// Writes the scenario; returns "" or why it could not be written.
    std::string finish();
    long long frames() const { return frames_; }
    const std::vector<TimedReplayEvent>& events() const { return events_; }

  private:
    void begin(const std::string& firstScene, int levelNus);
    void record(const InputFeed& feed);
    nlohmann::json outcome() const;

    Engine& engine_;
    std::filesystem::path file_;
    float frameStep_;
    uint32_t seed_;
    nlohmann::json start_;
    std::vector<TimedReplayEvent> events_;
    long long frames_ = 0;
    bool paused_ = false;
    glm::ivec2 screen_{0};
    glm::vec3 lastTilt_{0};
    GamepadState lastPad_;
    bool finished_ = false;
};

}  // namespace tv
