#include "tests/support/AllocationHook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
// 0 while disarmed.
std::atomic<size_t> g_threshold{0};
std::atomic<long> g_refused{0};

} // namespace

// Kept out of the test's own file: inlined beside the callers, the compiler takes the free in
// delete for a mismatch with the new it can see.
void* operator new(std::size_t size) {
    const size_t threshold = g_threshold.load(std::memory_order_relaxed);
    if (threshold != 0 && size >= threshold) {
        g_refused.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    void* const block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

// The array forms too: a sanitizer's runtime would otherwise answer them itself.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace AllocationCounter {

void start() {
    g_allocations = 0;
    g_counting = true;
}

long stop() {
    g_counting = false;
    return g_allocations.load();
}

} // namespace AllocationCounter

namespace AllocationFailure {

void failFrom(size_t bytes) {
    g_refused = 0;
    g_threshold = bytes;
}

void disarm() {
    g_threshold = 0;
}

long refused() {
    return g_refused.load();
}

} // namespace AllocationFailure
