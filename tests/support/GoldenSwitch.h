#pragma once
// The one switch that lets a golden test rewrite its file instead of
// comparing with it: BLOOP_UPDATE_GOLDEN=1 in the environment. Any other
// value, or none, compares; a golden is only ever rewritten on purpose.

#include <cstdlib>
#include <cstring>

constexpr const char* kUpdateGoldenVariable = "BLOOP_UPDATE_GOLDEN";

inline bool updateGoldenAsked() {
    const char* value = std::getenv(kUpdateGoldenVariable);
    return value != nullptr && std::strcmp(value, "1") == 0;
}
