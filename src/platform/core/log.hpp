#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

enum class LogLevel { Info, Warning, Error };

/// One diagnostic line; a line repeated back to back is folded into `count`.
struct LogLine {
    double time = 0;  ///< game time of the first occurrence, seconds
    LogLevel level = LogLevel::Info;
    std::string text;
    int count = 1;
};

/// The engine's diagnostic sink. Lines never affect play; they are kept (as valid UTF-8) for reports
/// and, when echo is on, written to stderr.
class Log {
  public:
    explicit Log(const double* clock = nullptr) : clock_(clock) {}

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::deque<LogLine>& lines() const { return lines_; }
    /// True when any line equal to `text` was written.
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }
    /// Observer for every line written (the window shows warnings to the player).
    void setListener(std::function<void(const LogLine&)> listener) { listener_ = std::move(listener); }
    void setClock(const double* clock) { clock_ = clock; }

    static constexpr std::size_t kMaxLines = 20000;

  private:
    const double* clock_;
    std::deque<LogLine> lines_;
    bool echo_ = false;
    std::function<void(const LogLine&)> listener_;
};

}  // namespace tv
