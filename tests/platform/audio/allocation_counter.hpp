#pragma once
#include <cstddef>

namespace tv::test {

/// Counts heap allocations made on the calling thread while alive (global operator new is
/// replaced in this test program), so a test can prove a path never allocates.
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations seen since construction.
    size_t count() const;

  private:
    size_t start_;
};

}  // namespace tv::test
