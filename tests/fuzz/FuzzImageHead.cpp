// The header check every picture of the player's passes before a decoder sees it: it must read
// nothing past the bytes it is given, and what it lets through has a size the game takes.
#include "assets/ImageContainer.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageHeader header;
    if (readImageHeader(data, size, header) == nullptr) {
        const uint64_t pixels = uint64_t(header.width) * header.height;
        if (header.width == 0 || header.height == 0 || pixels > kMaxImagePixels ||
            header.width > kMaxImageSide || header.height > kMaxImageSide) {
            std::fprintf(stderr, "imagehead: let through %u x %u\n", header.width, header.height);
            std::abort();
        }
    }
    findImageContainerDamage(data, size);
    return 0;
}
