#pragma once
#include <cstddef>

namespace tv::test {

/// Counts heap allocations made on this thread while it lives.
class AllocationProbe {
  public:
    AllocationProbe();
    ~AllocationProbe();
    std::size_t count() const;

  private:
    std::size_t start_;
};

}  // namespace tv::test
