/*
 * Replaces the program's global new and delete with malloc and free, counting allocations on
 * threads that have a live AllocationCounter.
 */
#include "allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t allocations = 0;
thread_local int watchers = 0;

void* allocate(size_t size) {
    if (watchers > 0)
        ++allocations;
    // malloc(0) may return null, which would be taken for a failure here.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) {
    return allocate(size);
}
void* operator new[](size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace tv::test {

// The running total is never reset, so nested counters each subtract their own start.
AllocationCounter::AllocationCounter() : start_(allocations) {
    ++watchers;
}
AllocationCounter::~AllocationCounter() {
    --watchers;
}
size_t AllocationCounter::count() const {
    return allocations - start_;
}

}  // namespace tv::test
