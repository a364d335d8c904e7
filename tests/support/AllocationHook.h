#pragma once

// Counts a test program's C++ allocations, and makes large ones fail on purpose as they would
// when memory runs out, on any thread. Linked into one test program (AllocationHook.cpp among
// its sources, never through a library), it replaces the global operator new and delete of
// that program: every form of new, the array forms included, goes through it.

#include <cstddef>

namespace AllocationCounter {

void start();
// The allocations since start().
long stop();

} // namespace AllocationCounter

namespace AllocationFailure {

// From now on every allocation of at least bytes throws std::bad_alloc, until disarm().
void failFrom(size_t bytes);
void disarm();
// The allocations refused since the last failFrom().
long refused();

} // namespace AllocationFailure
