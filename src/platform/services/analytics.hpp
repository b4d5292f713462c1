#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/subsystem.hpp"

namespace tv {

class Engine;
class LineFile;

/// Custom events carry named integers; design events are a name only.
enum class AnalyticsEventType { Custom, Design };

/// "custom" or "design", as written to the file and the reports.
const char* analyticsEventTypeName(AnalyticsEventType type);

/// One event as sent.
struct AnalyticsEvent {
    double t = 0;  ///< the engine's running game time when it was sent, seconds
    AnalyticsEventType type = AnalyticsEventType::Custom;
    std::string name;
    std::vector<std::pair<std::string, int>> values;  ///< named integers, in the order given
};

/// {"t": seconds, "type": "custom"|"design", "name": text, "values": {name: int, ...}}.
nlohmann::json analyticsEventJson(const AnalyticsEvent& event);

/// The analytics service: every event is kept in memory for reports and tests, and appended as
/// one JSON line to analytics.jsonl in the engine's data folder (memory only when the engine
/// has none). A file that cannot be written is reported once; play goes on regardless.
class Analytics : public Subsystem {
  public:
    /// The file is the engine config's dataDir / "analytics.jsonl", or none when dataDir is empty.
    explicit Analytics(Engine& engine);
    ~Analytics() override;

    /// A custom event: a name and named integers, e.g. "level_start_0" with {"level_num", 0}.
    void customEvent(std::string_view name,
                     std::initializer_list<std::pair<std::string_view, int>> values = {});
    /// As above, with the values in a list.
    void customEvent(std::string_view name, const std::vector<std::pair<std::string, int>>& values);
    /// A design event: a name only; every space in it is sent as an underscore.
    void designEvent(std::string_view name);

    /// Every event sent in this run, oldest first.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    /// The file events are appended to; empty when events stay in memory.
    const std::filesystem::path& file() const { return path_; }

    /// `name` with every space replaced by an underscore.
    static std::string designEventName(std::string_view name);

  private:
    void send(AnalyticsEvent event);

    Engine& engine_;
    std::filesystem::path path_;
    std::unique_ptr<LineFile> file_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace tv
