#include "platform/services/child_processes.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace tv {

ChildProcesses::ChildProcesses(ProblemSink onProblem) : onProblem_(std::move(onProblem)) {}

ChildProcesses::~ChildProcesses() {
    reapFinished();
}

std::optional<pid_t> ChildProcesses::spawn(const std::vector<std::string>& argv) {
    if (argv.empty())
        return std::nullopt;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        if (onProblem_)
            onProblem_("could not start " + argv[0] + ": " + std::strerror(error));
        return std::nullopt;
    }
    children_.push_back(Child{pid, argv[0]});
    return pid;
}

void ChildProcesses::reapFinished() {
    for (std::size_t i = 0; i < children_.size();) {
        int status = 0;
        const pid_t done = ::waitpid(children_[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        if (done == children_[i].pid)
            reportExit(children_[i], status);
        // Also when waitpid failed: the child is gone (reaped elsewhere), so stop asking.
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int ChildProcesses::waitFor(pid_t pid) {
    const auto it =
        std::find_if(children_.begin(), children_.end(), [pid](const Child& c) { return c.pid == pid; });
    if (it == children_.end())
        return -1;
    int status = 0;
    pid_t done = -1;
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    const Child child = *it;
    children_.erase(it);
    if (done != pid)
        return -1;
    reportExit(child, status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcesses::reportExit(const Child& child, int status) {
    if (!onProblem_)
        return;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        onProblem_(child.program + " ended with status " + std::to_string(WEXITSTATUS(status)));
    else if (WIFSIGNALED(status))
        onProblem_(child.program + " was stopped by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace tv
