#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {

/// Starts helper programs (the desktop's link opener) without a shell and reaps them when they
/// end, so none is left behind as a zombie. Each argument reaches the program as it stands.
class ChildProcesses {
  public:
    /// Receives one line per problem (a program that could not start or ended badly).
    using ProblemSink = std::function<void(const std::string&)>;

    explicit ChildProcesses(ProblemSink onProblem = {});
    /// Reaps what has ended; children still running are left to finish on their own.
    ~ChildProcesses();
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;

    /// Starts argv[0], searched on PATH, with `argv` as its arguments. Returns the child's id, or
    /// nothing (and a problem line) when it could not be started. `argv` must not be empty.
    std::optional<pid_t> spawn(const std::vector<std::string>& argv);
    /// Collects children that have ended; reports those that failed. Cheap when none has.
    void reapFinished();
    /// Waits until child `pid` ends and returns its exit status (-1 when not ours or killed).
    int waitFor(pid_t pid);
    /// Children started and not yet reaped.
    std::size_t running() const { return children_.size(); }

  private:
    struct Child {
        pid_t pid;
        std::string program;
    };
    void reportExit(const Child& child, int status);

    ProblemSink onProblem_;
    std::vector<Child> children_;
};

}  // namespace tv
