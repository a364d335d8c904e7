#pragma once
// How far two RGBA pictures of one size part, alpha left out: the pixels whose largest channel
// difference passes a tolerance, and the largest difference of any pixel.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct PictureDifference {
    long over = 0;
    int worst = 0;
};

inline PictureDifference differenceOf(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                      int tolerance) {
    PictureDifference difference;
    const size_t bytes = std::min(a.size(), b.size());
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        int pixel = 0;
        for (size_t c = 0; c < 3; ++c) {
            pixel = std::max(pixel, std::abs(a[i + c] - b[i + c]));
        }
        difference.over += pixel > tolerance ? 1 : 0;
        difference.worst = std::max(difference.worst, pixel);
    }
    return difference;
}
