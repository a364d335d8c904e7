#include "assets/ImageContainer.h"

#include <cstring>

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const uint32_t kPngMaxLength = 0x7fffffffu;
const uint32_t kPngHeaderLength = 13;
const uint32_t kPngMaxPaletteLength = 256 * 3;
const uint8_t kGifExtension = 0x21;
const uint8_t kGifImage = 0x2c;
const uint8_t kGifTrailer = 0x3b;
const uint8_t kGifLargestCodeSize = 11;

// A cursor over the file's bytes; a read past the end fails and leaves the cursor where it was.
class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    size_t remaining() const { return m_size - m_offset; }
    bool skip(size_t count) {
        if (count > remaining()) {
            return false;
        }
        m_offset += count;
        return true;
    }
    bool byte(uint8_t& value) {
        if (remaining() < 1) {
            return false;
        }
        value = m_bytes[m_offset++];
        return true;
    }
    bool bigEndian32(uint32_t& value) {
        if (remaining() < 4) {
            return false;
        }
        const uint8_t* p = m_bytes + m_offset;
        value = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        m_offset += 4;
        return true;
    }
    bool littleEndian16(uint16_t& value) {
        if (remaining() < 2) {
            return false;
        }
        value = uint16_t(m_bytes[m_offset] | m_bytes[m_offset + 1] << 8);
        m_offset += 2;
        return true;
    }
    bool bytes(uint8_t* out, size_t count) {
        if (count > remaining()) {
            return false;
        }
        std::memcpy(out, m_bytes + m_offset, count);
        m_offset += count;
        return true;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_offset = 0;
};

bool startsWith(const uint8_t* bytes, size_t size, const void* magic, size_t length) {
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

bool isChunkType(const uint8_t type[4], const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

bool isLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bit depths each colour type allows.
bool isPngDepthAllowed(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

const char* checkPngHeader(Cursor& chunk, uint8_t& colourType) {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    uint8_t compression = 0;
    uint8_t filter = 0;
    uint8_t interlace = 0;
    chunk.bigEndian32(width);
    chunk.bigEndian32(height);
    chunk.byte(depth);
    chunk.byte(colourType);
    chunk.byte(compression);
    chunk.byte(filter);
    chunk.byte(interlace);
    if (width == 0 || height == 0 || width > kPngMaxLength || height > kPngMaxLength) {
        return "PNG image of no size";
    }
    if (!isPngDepthAllowed(colourType, depth)) {
        return "PNG colour type and bit depth do not match";
    }
    if (compression != 0 || filter != 0 || interlace > 1) {
        return "PNG header with unknown methods";
    }
    return nullptr;
}

const char* checkPng(const uint8_t* bytes, size_t size) {
    Cursor in(bytes, size);
    in.skip(sizeof kPngSignature);
    bool first = true;
    bool havePalette = false;
    bool inImageData = false;
    bool imageDataEnded = false;
    uint64_t imageBytes = 0;
    uint8_t colourType = 0;
    while (true) {
        uint32_t length = 0;
        uint8_t type[4];
        if (!in.bigEndian32(length) || !in.bytes(type, 4)) {
            return "PNG cut short before IEND";
        }
        if (length > kPngMaxLength || uint64_t(length) + 4 > in.remaining()) {
            return "PNG chunk runs past the end of the file";
        }
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3])) {
            return "PNG chunk of no known kind";
        }
        Cursor chunk(bytes + (size - in.remaining()), length);
        in.skip(size_t(length) + 4);

        const bool imageData = isChunkType(type, "IDAT");
        if (first != isChunkType(type, "IHDR")) {
            return first ? "PNG does not start with IHDR" : "PNG with a second IHDR";
        }
        if (inImageData && !imageData) {
            imageDataEnded = true;
        }
        inImageData = imageData;
        if (first) {
            first = false;
            if (length != kPngHeaderLength) {
                return "PNG header of the wrong length";
            }
            if (const char* damage = checkPngHeader(chunk, colourType)) {
                return damage;
            }
        } else if (isChunkType(type, "PLTE")) {
            if (havePalette || imageBytes > 0 || imageDataEnded) {
                return "PNG palette out of place";
            }
            if (colourType == 0 || colourType == 4 || length == 0 || length % 3 != 0 ||
                length > kPngMaxPaletteLength) {
                return "PNG palette that does not fit the image";
            }
            havePalette = true;
        } else if (imageData) {
            if (imageDataEnded) {
                return "PNG image data split by another chunk";
            }
            if (colourType == 3 && !havePalette) {
                return "PNG palette image without a palette";
            }
            imageBytes += length;
        } else if (isChunkType(type, "IEND")) {
            if (imageBytes == 0) {
                return "PNG without image data";
            }
            return length == 0 ? nullptr : "PNG with an IEND that holds data";
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            return "PNG critical chunk of no known kind";
        }
    }
}

// Data sub-blocks up to their terminator; total gets the bytes they hold.
bool skipSubBlocks(Cursor& in, uint64_t& total) {
    while (true) {
        uint8_t length = 0;
        if (!in.byte(length)) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        if (!in.skip(length)) {
            return false;
        }
        total += length;
    }
}

size_t gifColourTableSize(uint8_t packed) {
    return (packed & 0x80) != 0 ? size_t(3) << ((packed & 0x07) + 1) : 0;
}

const char* checkGif(const uint8_t* bytes, size_t size) {
    Cursor in(bytes, size);
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t packed = 0;
    in.skip(6);
    if (!in.littleEndian16(width) || !in.littleEndian16(height) || !in.byte(packed) ||
        !in.skip(2) || !in.skip(gifColourTableSize(packed))) {
        return "GIF cut short in its header";
    }
    int images = 0;
    while (true) {
        uint8_t block = 0;
        if (!in.byte(block)) {
            return "GIF without its trailer";
        }
        if (block == kGifTrailer) {
            return images > 0 ? nullptr : "GIF without an image";
        }
        uint64_t data = 0;
        if (block == kGifExtension) {
            if (!in.skip(1) || !skipSubBlocks(in, data)) {
                return "GIF extension runs past the end of the file";
            }
        } else if (block == kGifImage) {
            uint16_t imageWidth = 0;
            uint16_t imageHeight = 0;
            uint8_t imagePacked = 0;
            uint8_t codeSize = 0;
            if (!in.skip(4) || !in.littleEndian16(imageWidth) || !in.littleEndian16(imageHeight) ||
                !in.byte(imagePacked) || !in.skip(gifColourTableSize(imagePacked)) ||
                !in.byte(codeSize) || !skipSubBlocks(in, data)) {
                return "GIF image runs past the end of the file";
            }
            if (imageWidth == 0 || imageHeight == 0) {
                return "GIF image of no size";
            }
            if (codeSize < 1 || codeSize > kGifLargestCodeSize) {
                return "GIF image with an impossible code size";
            }
            if (data == 0) {
                return "GIF image without data";
            }
            ++images;
        } else {
            return "GIF block of no known kind";
        }
    }
}

} // namespace

const char* findImageContainerDamage(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr) {
        return nullptr;
    }
    if (startsWith(bytes, size, kPngSignature, sizeof kPngSignature)) {
        return checkPng(bytes, size);
    }
    if (startsWith(bytes, size, "GIF87a", 6) || startsWith(bytes, size, "GIF89a", 6)) {
        return checkGif(bytes, size);
    }
    return nullptr;
}
