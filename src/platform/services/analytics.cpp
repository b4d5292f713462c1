#include "platform/services/analytics.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/services/line_file.hpp"

namespace tv {

const char* analyticsEventTypeName(AnalyticsEventType type) {
    return type == AnalyticsEventType::Design ? "design" : "custom";
}

namespace {

// Names come from scene content; bytes that are not UTF-8 are replaced rather than cost the event.
std::string eventLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [name, value] : event.values)
        values[name] = value;
    const nlohmann::ordered_json json = {{"t", event.t},
                                         {"type", analyticsEventTypeName(event.type)},
                                         {"name", event.name},
                                         {"values", std::move(values)}};
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

nlohmann::json analyticsEventJson(const AnalyticsEvent& event) {
    return nlohmann::json::parse(eventLine(event));
}

Analytics::Analytics(Engine& engine) : engine_(engine) {
    const auto& dataDir = engine_.config().dataDir;
    if (dataDir.empty())
        return;
    path_ = dataDir / "analytics.jsonl";
    Log* log = &engine_.log();
    file_ = std::make_unique<LineFile>(path_, [log](const std::string& problem) {
        log->warning("analytics: " + problem + "; events are kept in memory only");
    });
}

Analytics::~Analytics() = default;

std::string Analytics::designEventName(std::string_view name) {
    std::string sent(name);
    std::replace(sent.begin(), sent.end(), ' ', '_');
    return sent;
}

void Analytics::customEvent(std::string_view name,
                            std::initializer_list<std::pair<std::string_view, int>> values) {
    AnalyticsEvent event{engine_.time().time, AnalyticsEventType::Custom, std::string(name), {}};
    event.values.reserve(values.size());
    for (const auto& [key, value] : values)
        event.values.emplace_back(std::string(key), value);
    send(std::move(event));
}

void Analytics::customEvent(std::string_view name, const std::vector<std::pair<std::string, int>>& values) {
    send(AnalyticsEvent{engine_.time().time, AnalyticsEventType::Custom, std::string(name), values});
}

void Analytics::designEvent(std::string_view name) {
    send(AnalyticsEvent{engine_.time().time, AnalyticsEventType::Design, designEventName(name), {}});
}

void Analytics::send(AnalyticsEvent event) {
    if (file_ && !file_->failed())
        file_->append(eventLine(event));
    events_.push_back(std::move(event));
}

}  // namespace tv
