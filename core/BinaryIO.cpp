#include "core/BinaryIO.h"

#include <cmath>

int32_t toFixed(float value) {
    const float scaled = value * 256.0f;
    if (std::isnan(scaled)) {
        return 0;
    }
    // 2^31 is exact as a float; anything at or beyond it cannot be stored.
    if (scaled >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (scaled <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(scaled);
}

float fromFixed(int32_t fixed) {
    return static_cast<float>(fixed) * 0.00390625f;
}
