#pragma once
// A console reporter that also keeps each benchmark's mean time, so a program can print its
// figures against their targets and baselines once every benchmark has run.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <map>
#include <string>
#include <vector>

namespace tv::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const double scale = run.time_unit == benchmark::kMicrosecond   ? 1e3
                                 : run.time_unit == benchmark::kMillisecond ? 1e6
                                 : run.time_unit == benchmark::kSecond      ? 1e9
                                                                            : 1.0;
            meanNs[run.benchmark_name()] = run.GetAdjustedRealTime() * scale;
            const double cpu = run.GetAdjustedCPUTime() * scale;
            auto [best, added] = bestCpuNs.try_emplace(run.benchmark_name(), cpu);
            if (!added && cpu < best->second)
                best->second = cpu;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// Mean nanoseconds per iteration of `name`, 0 when it did not run.
    double mean(const std::string& name) const {
        auto found = meanNs.find(name);
        return found == meanNs.end() ? 0.0 : found->second;
    }
    /// Mean nanoseconds per iteration of the first benchmark whose name starts with `prefix`
    /// (names carry their arguments, such as "/min_time:2.000"), 0 when none ran.
    double meanOf(const std::string& prefix) const {
        for (const auto& [name, ns] : meanNs)
            if (name.rfind(prefix, 0) == 0)
                return ns;
        return 0.0;
    }
    /// Processor nanoseconds per iteration in the fastest repetition of the first benchmark whose
    /// name starts with `prefix`, 0 when none ran: on a shared machine the best run is the one
    /// least disturbed by others.
    double bestCpuOf(const std::string& prefix) const {
        for (const auto& [name, ns] : bestCpuNs)
            if (name.rfind(prefix, 0) == 0)
                return ns;
        return 0.0;
    }
    std::map<std::string, double> meanNs;
    std::map<std::string, double> bestCpuNs;
};

/// Pins the process to the first processor it may run on; returns that processor, or -1.
inline int pinToOneCore() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return sched_setaffinity(0, sizeof(one), &one) == 0 ? cpu : -1;
        }
    return -1;
}

/// How the run was placed, for the summary's heading: "pinned to processor 3" or "NOT pinned to
/// one core" for `cpu` as pinToOneCore returned it.
inline std::string placement(int cpu) {
    return cpu >= 0 ? "pinned to processor " + std::to_string(cpu) : "NOT pinned to one core";
}

/// Processor time of this thread, nanoseconds: for workloads timed frame by frame side by side.
inline double threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

inline const char* verdict(bool met) {
    return met ? "meets target" : "MISSES target";
}

}  // namespace tv::bench
