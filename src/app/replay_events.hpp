#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/input_feed.hpp"

namespace tv {

/// One thing a recorded run did from outside the game between two frames: input fed to the
/// game, the app paused or resumed by its window, the window's new size.
struct ReplayEvent {
    enum class Kind { Input, Pause, Screen };
    Kind kind = Kind::Input;
    InputFeed input;
    bool paused = false;
    glm::ivec2 screen{0};  ///< pixels
};

/// An event with the number of frames the run had done when it came (it counts from the next).
struct TimedReplayEvent {
    long long frame = 0;
    ReplayEvent event;
};

/// A compact JSON array: [frame, "kd", "Up"], [frame, "pd", id, x, y], [frame, "pause", 1]...
nlohmann::json replayEventToJson(const TimedReplayEvent& event);
/// The event of such an array; nullopt with `problem` naming what is wrong.
std::optional<TimedReplayEvent> replayEventFromJson(const nlohmann::json& j, std::string& problem);

}  // namespace tv
