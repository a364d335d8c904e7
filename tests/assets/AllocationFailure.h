#pragma once

// Makes large C++ allocations fail on purpose, on any thread, as they would when memory runs out.
// Linked into one test program, it replaces the global operator new and delete of that program.

#include <cstddef>

namespace AllocationFailure {

// From now on every allocation (operator new, every form that ends in the plain one) of at least
// bytes throws std::bad_alloc, until disarm().
void failFrom(size_t bytes);
void disarm();
// The allocations refused since the last failFrom().
long refused();

} // namespace AllocationFailure
