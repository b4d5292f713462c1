#include "platform/core/log.hpp"

#include <cstdio>

#include "platform/core/utf8.hpp"

namespace tv {

void Log::write(LogLevel level, std::string_view text) {
    // Lines quote file names, keys and settings a player may have made: they reach JSON reports
    // and the screen, so they are kept valid UTF-8 whatever those held.
    std::string repaired;
    if (!isValidUtf8(text)) {
        repaired = validUtf8(text);
        text = repaired;
    }
    if (!lines_.empty() && lines_.back().level == level && lines_.back().text == text) {
        ++lines_.back().count;
    } else {
        if (lines_.size() >= kMaxLines)
            lines_.pop_front();
        lines_.push_back(LogLine{clock_ ? *clock_ : 0.0, level, std::string(text), 1});
    }
    if (echo_) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
    if (listener_)
        listener_(lines_.back());
}

bool Log::contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text == text)
            return true;
    return false;
}

}  // namespace tv
