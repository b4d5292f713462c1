#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/replay_events.hpp"
#include "app/scenario.hpp"

namespace tv {

class Engine;
class GameObject;

/// What the runner needs from the modules above the core. The game's set-up fills these in;
/// tests may leave some empty (the runner then reports the action as unavailable).
struct ScenarioHooks {
    /// Taps the centre of `target` on screen; returns the path of the button hit, "" for nothing.
    std::function<std::string(Engine&, GameObject& target)> press;
    /// Holds the driving input until changed (throttle 0..1, brake 0..1, steer -1..1).
    std::function<void(Engine&, float throttle, float brake, float steer)> hold;
    /// Presses a key for one frame; false when the name is not a key.
    std::function<bool(Engine&, const std::string& key)> key;
    /// Places an object (and its physics body) at a world point, optionally turned.
    std::function<void(Engine&, GameObject&, const glm::vec3&, const std::optional<glm::quat>&)> move;
    /// The text shown by the text element at `path`, if there is one.
    std::function<std::optional<std::string>(Engine&, GameObject&)> textOf;
    /// Adds module state to a snapshot (UI objects, texts, player car).
    std::function<void(Engine&, nlohmann::json& snapshot)> snapshot;
    /// Adds module records to the report (analytics events, advert calls).
    std::function<void(Engine&, nlohmann::json& report)> report;
    /// Runs after every frame (a window draws and shows it, and reads its events).
    std::function<void(Engine&)> afterFrame;
    /// Does what a recorded run did from outside between frames (input, a pause, a new size).
    std::function<void(Engine&, const ReplayEvent&)> replay;
    /// Switches the autopilot on or off for the player's car (now and in scenes loaded later).
    std::function<void(Engine&, bool on)> autopilot;
    /// Saves the last drawn frame as a PNG; returns an error text, "" on success. Empty headless.
    std::function<std::string(Engine&, const std::string& path)> screenshot;
};

/// Runs a checked scenario on an engine whose first scene is already loaded.
class ScenarioRunner {
  public:
    ScenarioRunner(Engine& engine, const Scenario& scenario, ScenarioHooks hooks);

    /// Runs every step (stopping at the first that fails) and a final "end" snapshot.
    /// Returns the exit code: 0 when every step ran, 1 when one failed.
    int run();
    /// The JSON report of the run so far.
    nlohmann::json report() const;

  private:
    bool runStep(const ScenarioStep& step);
    void frames(long long count);
    void frame();
    void waitSeconds(double seconds);
    bool until(const nlohmann::json& condition, float timeout);
    bool conditionHolds(const nlohmann::json& condition);
    bool call(const nlohmann::json& args);
    bool set(const nlohmann::json& args);
    bool move(const nlohmann::json& args);
    bool press(const std::string& path);
    bool replay(const nlohmann::json& args);
    bool expect(const nlohmann::json& args);
    /// The state a snapshot records, without keeping it.
    nlohmann::json snapshotNow(const std::string& label);
    GameObject* resolveObject(const std::string& wanted) const;
    void takeSnapshot(const std::string& label);
    bool fail(std::string message);

    Engine& engine_;
    const Scenario& scenario_;
    ScenarioHooks hooks_;
    std::size_t currentStep_ = 0;
    nlohmann::json errors_ = nlohmann::json::array();
    nlohmann::json snapshots_ = nlohmann::json::array();
    nlohmann::json taps_ = nlohmann::json::array();
};

/// Public fields of a component as JSON (numbers, flags, texts; objects by path or null).
nlohmann::json fieldsToJson(const class Component& component);

}  // namespace tv
