// One fuzz target per file kind; BLOOP_FUZZ_KIND names the kind.
#include "tests/fuzz/RecordRoundTrip.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // BLOOP_FUZZ_KIND must be defined by the build as a bare enumerator such as Menu, since it
    // follows the scope operator here.
    const RoundTripResult result = roundTripRecord(RecordKind::BLOOP_FUZZ_KIND, data, size);
    // Tested before the bytes, as two saves can be equal even when neither parses whole.
    if (!result.firstReadWhole) {
        std::fprintf(stderr, "%s: the first save does not read back whole\n",
                     recordKindName(RecordKind::BLOOP_FUZZ_KIND));
        std::abort();
    }
    if (result.first != result.second) {
        std::fprintf(stderr, "%s: the second save differs from the first (%zu vs %zu bytes)\n",
                     recordKindName(RecordKind::BLOOP_FUZZ_KIND), result.first.size(),
                     result.second.size());
        std::abort();
    }
    return 0;
}
