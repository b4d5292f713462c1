#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

namespace tv {

/// Runs `work(i)` for every i in 0..count-1 over `jobs` forked processes (the k-th takes k,
/// k + jobs, k + 2 jobs, ...), each answer sent back to this process as one line of JSON, and
/// calls `arrived(i, answer)` here as each comes in, in the order they come. Returns, for each
/// i, whether its answer arrived: false when its process died before it was done. `jobs` is
/// taken as at least 1 and at most `count`.
std::vector<bool> runForkedJobs(std::size_t count, int jobs,
                                const std::function<nlohmann::json(std::size_t)>& work,
                                const std::function<void(std::size_t, const nlohmann::json&)>& arrived);

}  // namespace tv
