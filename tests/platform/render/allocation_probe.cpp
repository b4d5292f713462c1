/*
 * Replaces the global operator new and delete with versions on the malloc family that count
 * allocations made on the calling thread while at least one AllocationProbe lives there. The
 * nothrow forms call allocate directly and the others go through allocateOrThrow, while every
 * delete form ends in std::free, which takes memory from std::malloc and std::aligned_alloc alike.
 * A probe notes the running counter when it is built and reports the growth since then, so nested
 * probes can share one counter.
 */
#include "allocation_probe.hpp"

#include <cstdlib>
#include <new>

// Every form of the global allocation functions is replaced, so that libraries which allocate
// with one form and free with another (the software GL driver does) stay matched.
namespace {
// Thread-local, so other threads cannot disturb a count, and initialised with a constant, so
// operator new can touch it without set-up code.
thread_local std::size_t allocations = 0;
thread_local int probes = 0;

void* allocate(std::size_t size, std::size_t alignment = 0) noexcept {
    if (probes > 0)
        ++allocations;
    // malloc(0) may return null, which allocateOrThrow would take for exhausted memory.
    if (size == 0)
        size = 1;
    // std::aligned_alloc wants a multiple of the alignment, so the size is rounded up: 40 bytes at
    // alignment 32 become (40 + 31) / 32 * 32 = 64.
    if (alignment > alignof(std::max_align_t))
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    return std::malloc(size);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    if (void* p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate(size, static_cast<std::size_t>(alignment));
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace tv::test {

AllocationProbe::AllocationProbe() : start_(allocations) {
    // A depth and not a flag, so that an inner probe's end leaves an outer one counting.
    ++probes;
}
AllocationProbe::~AllocationProbe() {
    --probes;
}
std::size_t AllocationProbe::count() const {
    return allocations - start_;
}

}  // namespace tv::test
