// The puzzle-set target: whatever the reader takes must survive a round trip.
#include "tests/fuzz/PuzzleSetRoundTrip.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PuzzleSetRoundTrip result = roundTripPuzzleSet(data, size);
    if (!result.fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", kPuzzleSetTargetName, result.fault.c_str());
        std::abort();
    }
    return 0;
}
