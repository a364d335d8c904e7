/*
 * Reports a broken precondition on stderr, then aborts; null prints as empty.
 */
#include "core/Precondition.h"

#include <cstdio>
#include <cstdlib>

void preconditionFailed(const char* what) {
    std::fprintf(stderr, "Bloopland: precondition failed: %s\n", what != nullptr ? what : "");
    std::fflush(stderr);
    std::abort();
}
