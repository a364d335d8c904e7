// The HTTP reply parser on arbitrary bytes, and the chunked round trip of
// them; the checks are in HttpReplyCheck.
#include "tests/fuzz/HttpReplyCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every malformed reply prints a line on standard output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = checkHttpReply(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "http_reply: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
