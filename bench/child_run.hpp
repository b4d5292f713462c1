#pragma once
// The game binary run as a child of a benchmark, timed from outside, with its peak resident
// memory.
//
// Linux counts a child's pages from before its exec into the peak that wait4 reports: a child
// started from a benchmark that already holds 39 MB reports at least 39 MB, however little the
// game itself used. A child's peak is therefore only its own when the benchmark starting it is
// smaller; `starterPeakMb` says how large the benchmark was (its own high-water mark), so a
// benchmark can start its children before it grows and show that floor beside the figure.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace tv::bench {

struct ChildRun {
    double wallMs = 0;
    double peakMb = 0;         ///< the child's peak resident set, as the kernel reports it
    double starterPeakMb = 0;  ///< this process's own peak when it started the child: the floor
    int status = -1;           ///< exit code, -1 when it could not be started or did not exit
};

/// This process's own peak resident set in MB (VmHWM), 0 when it cannot be read.
inline double ownPeakMb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtod(line + 6, nullptr);
            break;
        }
    std::fclose(status);
    return kb / 1024.0;
}

/// Runs `args` (the program first) to its exit.
inline ChildRun runChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildRun run;
    run.starterPeakMb = ownPeakMb();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace tv::bench
