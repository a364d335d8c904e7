#pragma once

// Counts the C++ allocations (operator new, every form that ends in the plain one) made between
// start and stop, on any thread. Linked into one test program, it replaces the global
// operator new and delete of that program.

namespace AllocationCounter {

void start();
// The allocations since start().
long stop();

} // namespace AllocationCounter
