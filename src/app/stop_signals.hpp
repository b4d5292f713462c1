#pragma once
// Stopping a run politely when the terminal or a test harness asks it to.

namespace tv {

/// While one of these lives, SIGTERM and SIGINT ask the run to stop instead of ending the program
/// on the spot, so that what the run made (its temporary data folder) is removed on the way out.
/// A second signal ends the program at once, as the first would have. A signal the program was
/// started with ignored stays ignored. One at a time per process.
class StopSignals {
  public:
    StopSignals();
    /// Puts back the handlers that were in place before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// True once SIGTERM or SIGINT arrived while one of these was in place.
    static bool requested();
    /// When a signal arrived, ends the program as that signal would have (so the parent sees it),
    /// once the caller has cleaned up; otherwise returns at once.
    static void passOn();
};

}  // namespace tv
