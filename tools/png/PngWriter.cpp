/*
 * Turns rows of RGBA pixels into a complete PNG byte stream and can put that stream on disk.
 * encodePng copies the rows into one buffer with a filter byte before each, deflates it whole,
 * then frames header, data and end marker through appendChunk. writePng opens its target after
 * encoding has succeeded, so unusable arguments leave an existing file at that path untouched.
 */
#include "tools/png/PngWriter.h"

#include <cstdio>
#include <limits>

#include <zlib.h>

namespace {

void appendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// Length, type, data, then the CRC over type and data.
void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    appendBigEndian32(out, static_cast<uint32_t>(data.size()));
    // Marks where the CRC starts: the length field just written is not covered by it.
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    appendBigEndian32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, int stride) {
    // Dividing the stride avoids the int overflow that width * 4 could cause. With width 100, a
    // stride of 399 gives 99 and is refused, 400 passes; a negative stride fails too.
    if (rgba == nullptr || width < 1 || height < 1 || stride / 4 < width) {
        return {};
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Each scanline is preceded by its filter type; 0 (none) keeps the encoder trivial.
    const size_t rawSize = (rowBytes + 1) * static_cast<size_t>(height);
    // Half the range of uLong leaves room for the overhead compressBound adds, so neither the cast
    // nor the bound wraps where uLong has 32 bits.
    if (rawSize > std::numeric_limits<uLong>::max() / 2) {
        return {};
    }
    std::vector<uint8_t> raw;
    raw.reserve(rawSize);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(stride);
        raw.push_back(0);
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // compress2 reads this variable as the buffer's capacity and overwrites it with the length
    // produced, which is why the buffer is shrunk afterwards.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    compressed.resize(compressedSize);

    std::vector<uint8_t> header;
    appendBigEndian32(header, static_cast<uint32_t>(width));
    appendBigEndian32(header, static_cast<uint32_t>(height));
    header.push_back(8); // bits per channel
    header.push_back(6); // colour type: RGBA
    header.push_back(0); // deflate
    header.push_back(0); // adaptive filtering
    header.push_back(0); // no interlace

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", compressed);
    appendChunk(out, "IEND", {});
    return out;
}

bool writePng(const char* path, const uint8_t* rgba, int width, int height, int stride) {
    const std::vector<uint8_t> bytes = encodePng(rgba, width, height, stride);
    if (bytes.empty() || path == nullptr) {
        return false;
    }
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands left of && so that it runs even after a failed write; in the next line the
    // same order makes sure the file is closed.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::remove(path);
    }
    return ok;
}
