#include "allocation_probe.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
thread_local int probes = 0;

void* allocate(std::size_t size) {
    if (probes > 0)
        ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tv::test {

AllocationProbe::AllocationProbe() : start_(allocations) {
    ++probes;
}
AllocationProbe::~AllocationProbe() {
    --probes;
}
std::size_t AllocationProbe::count() const {
    return allocations - start_;
}

}  // namespace tv::test
