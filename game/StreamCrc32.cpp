/*
 * Computes a CRC-32 byte by byte from a table built on first use; memory and stream input share
 * the same folding step.
 */
#include "game/StreamCrc32.h"

#include "core/AssetIO.h"

#include <array>
#include <cstddef>

namespace {

std::array<uint32_t, 256> makeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

// Folds bytes into a running CRC (pre- and post-inverted by the callers).
uint32_t fold(uint32_t crc, const unsigned char* data, size_t size) {
    static const std::array<uint32_t, 256> table = makeTable();
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

} // namespace

uint32_t bytesCrc32(const uint8_t* data, size_t size) {
    return fold(0xFFFFFFFFu, data, size) ^ 0xFFFFFFFFu;
}

uint32_t streamCrc32(AssetIO* stream) {
    if (stream == nullptr) {
        // An empty stream also gives 0, as the two inversions cancel out.
        return 0;
    }
    const int32_t position = stream->tell();
    stream->seek(0, AssetIO::kSeekSet);
    uint32_t crc = 0xFFFFFFFFu;
    unsigned char block[4096];
    for (;;) {
        const size_t got = stream->read(block, 1, sizeof block);
        if (got == 0) {
            break;
        }
        // The running value is inverted only before the first block and after the last, so the
        // block size does not affect the result.
        crc = fold(crc, block, got);
    }
    stream->seek(position, AssetIO::kSeekSet);
    return crc ^ 0xFFFFFFFFu;
}
