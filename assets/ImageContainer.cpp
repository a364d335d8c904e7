/*
 * Walks the raw bytes of a picture file and answers with null or a short constant text that says
 * what is wrong, without decoding a pixel. There are two entry points, each choosing a reader by
 * the file's first bytes: readImageHeader fetches the kind and size and holds them against the
 * limits, and findImageContainerDamage follows the framing of PNG, GIF and BMP files. Most of the
 * walking goes through Cursor, whose reads are bounds-checked; the TIFF reader indexes the bytes
 * directly after its own range tests. Nothing is kept between calls, so the two can run in either
 * order.
 */
#include "assets/ImageContainer.h"

#include <cstring>

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The PNG format keeps its four-byte numbers within 31 bits; the same limit serves for chunk
// lengths and for the two sides of the image.
const uint32_t kPngMaxLength = 0x7fffffffu;
// Width and height take four bytes each, then five single bytes follow: 4 + 4 + 5 = 13.
const uint32_t kPngHeaderLength = 13;
const uint32_t kPngMaxPaletteLength = 256 * 3;
const uint8_t kGifExtension = 0x21;
const uint8_t kGifImage = 0x2c;
const uint8_t kGifTrailer = 0x3b;
// GIF codes start one bit wider than this size and may not exceed 12 bits, so 11 is the largest
// that leaves room.
const uint8_t kGifLargestCodeSize = 11;

// A cursor over the file's bytes; a read past the end fails and leaves the cursor where it was.
class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    // Cannot wrap below zero: the offset only moves after a test against this value, so it never
    // passes m_size.
    size_t remaining() const { return m_size - m_offset; }
    bool skip(size_t count) {
        // Comparing with what is left, rather than adding count to the offset, keeps a huge count
        // from overflowing the sum.
        if (count > remaining()) {
            return false;
        }
        m_offset += count;
        return true;
    }
    // On failure value is left untouched, here and in the wider reads below, so callers that
    // ignore the result see whatever they initialised it with.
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
        // The bytes are widened before they are shifted, because a byte of 0x80 or more shifted by
        // 24 would not fit a signed int. The bytes 00 00 00 0d give 13.
        value = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        m_offset += 4;
        return true;
    }
    bool bigEndian16(uint16_t& value) {
        if (remaining() < 2) {
            return false;
        }
        value = uint16_t(m_bytes[m_offset] << 8 | m_bytes[m_offset + 1]);
        m_offset += 2;
        return true;
    }
    bool littleEndian32(uint32_t& value) {
        if (remaining() < 4) {
            return false;
        }
        const uint8_t* p = m_bytes + m_offset;
        value = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        m_offset += 4;
        return true;
    }
    bool littleEndian16(uint16_t& value) {
        if (remaining() < 2) {
            return false;
        }
        // The low byte comes first: 2c 01 gives 0x012c, which is 300.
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

    size_t offset() const { return m_offset; }
    // The byte at an offset from the cursor, without moving; 0 past the end.
    uint8_t peek(size_t ahead) const { return ahead < remaining() ? m_bytes[m_offset + ahead] : 0; }

private:
    // Borrowed from the caller, who must keep the bytes alive as long as the cursor. Copying a
    // cursor copies only the position, so a copy can read ahead without moving the original.
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_offset = 0;
};

bool startsWith(const uint8_t* bytes, size_t size, const void* magic, size_t length) {
    // The size is tested first, so a file shorter than the magic simply does not match and memcmp
    // stays inside the bytes.
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

// The type read from a chunk has no terminating zero, so exactly four bytes are compared and name
// must have at least four characters.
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

// Reads the fields in their file order without testing each read: the caller must already have
// made sure that the chunk holds 13 bytes. The colour type goes back to checkPng, which needs it
// to judge the palette.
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

// Expects the signature to have been matched already, which is why the skip over it is not tested.
// Each turn of the loop consumes one whole chunk, at least 12 bytes, so the walk ends at IEND, at
// the first fault or when the bytes run out.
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
        // The four extra bytes are the checksum behind the data, which is stepped over and not
        // verified. The sum is made in 64 bits so that it cannot wrap.
        if (length > kPngMaxLength || uint64_t(length) + 4 > in.remaining()) {
            return "PNG chunk runs past the end of the file";
        }
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3])) {
            return "PNG chunk of no known kind";
        }
        // A cursor limited to this chunk's data. It has to be made before the skip below, while
        // the main cursor still stands at the first data byte.
        Cursor chunk(bytes + (size - in.remaining()), length);
        in.skip(size_t(length) + 4);

        const bool imageData = isChunkType(type, "IDAT");
        // One comparison covers both faults: the first chunk must be IHDR and no later one may be.
        if (first != isChunkType(type, "IHDR")) {
            return first ? "PNG does not start with IHDR" : "PNG with a second IHDR";
        }
        // The run of image data ends at the first other chunk after it. With IDAT, tEXt, IDAT the
        // flag is set at tEXt, and the second IDAT is then refused.
        if (inImageData && !imageData) {
            imageDataEnded = true;
        }
        inImageData = imageData;
        if (first) {
            first = false;
            // Must come before checkPngHeader, which relies on all 13 bytes being there.
            if (length != kPngHeaderLength) {
                return "PNG header of the wrong length";
            }
            if (const char* damage = checkPngHeader(chunk, colourType)) {
                return damage;
            }
        } else if (isChunkType(type, "PLTE")) {
            // imageDataEnded also catches a palette that follows only empty IDAT chunks, where
            // imageBytes is still 0.
            if (havePalette || imageBytes > 0 || imageDataEnded) {
                return "PNG palette out of place";
            }
            // Colour types 0 and 4 are the grey ones. An entry is three bytes, so a length of 768
            // is a full palette of 256 colours, while 767 is refused as not divisible by 3.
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
            // Empty IDAT chunks are let through one by one, so it is the total that shows whether
            // there was any image data.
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
    // The bytes 03 aa bb cc 00 add 3 to total and leave the cursor just behind the zero. The total
    // is added to and not reset, so the caller starts it at 0.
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

// The top bit says whether a table follows, and the low three bits n give 2^(n+1) colours of three
// bytes. So 0x80 gives 6 bytes, 0xf7 gives 768, and 0x77 gives 0, for which the caller's skip
// succeeds without moving.
size_t gifColourTableSize(uint8_t packed) {
    return (packed & 0x80) != 0 ? size_t(3) << ((packed & 0x07) + 1) : 0;
}

// Follows the blocks to the trailer and tests every image on the way, whereas readGifHeader stops
// at the first one. The signature must already have been matched.
const char* checkGif(const uint8_t* bytes, size_t size) {
    Cursor in(bytes, size);
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t packed = 0;
    in.skip(6);
    // The order is that of the file, and each step runs only if the one before succeeded: packed
    // has to be read before the size of the colour table can be worked out from it. The two bytes
    // between them are not needed.
    if (!in.littleEndian16(width) || !in.littleEndian16(height) || !in.byte(packed) ||
        !in.skip(2) || !in.skip(gifColourTableSize(packed))) {
        return "GIF cut short in its header";
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        return "GIF screen wider or taller than the game takes";
    }
    int images = 0;
    while (true) {
        uint8_t block = 0;
        if (!in.byte(block)) {
            return "GIF without its trailer";
        }
        if (block == kGifTrailer) {
            // Anything behind the trailer is ignored.
            return images > 0 ? nullptr : "GIF without an image";
        }
        // Declared inside the loop so that it counts the bytes of one block; otherwise an
        // extension's data could hide an image that has none.
        uint64_t data = 0;
        if (block == kGifExtension) {
            // The single byte skipped is the extension's label; its kind makes no difference,
            // since extensions share the same sub-block framing.
            if (!in.skip(1) || !skipSubBlocks(in, data)) {
                return "GIF extension runs past the end of the file";
            }
        } else if (block == kGifImage) {
            uint16_t imageWidth = 0;
            uint16_t imageHeight = 0;
            uint8_t imagePacked = 0;
            uint8_t codeSize = 0;
            // The four skipped bytes are the image's position on the screen. Then come its size,
            // its packed byte, an optional colour table of its own, the code size and the
            // sub-blocks.
            if (!in.skip(4) || !in.littleEndian16(imageWidth) || !in.littleEndian16(imageHeight) ||
                !in.byte(imagePacked) || !in.skip(gifColourTableSize(imagePacked)) ||
                !in.byte(codeSize) || !skipSubBlocks(in, data)) {
                return "GIF image runs past the end of the file";
            }
            if (imageWidth == 0 || imageHeight == 0) {
                return "GIF image of no size";
            }
            if (imageWidth > kMaxImageSide || imageHeight > kMaxImageSide) {
                return "GIF image wider or taller than the game takes";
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

// ---- headers

const uint8_t kJpegStart[2] = {0xff, 0xd8};
const uint8_t kJpegMarker = 0xff;
const uint8_t kJpegEnd = 0xd9;
const uint8_t kJpegScan = 0xda;
const uint32_t kBmpCoreHeader = 12;
// The least that still holds the depth: four bytes each for the header's own size, the width and
// the height, then two each for planes and depth.
const uint32_t kBmpSmallestInfoHeader = 16;
const uint16_t kTiffWidthTag = 256;
const uint16_t kTiffHeightTag = 257;
const uint16_t kTiffShort = 3;
const uint16_t kTiffLong = 4;

// Takes only the size from the first chunk. The chunk's length and the remaining header fields are
// judged by checkPng.
const char* readPngHeader(Cursor& in, ImageHeader& header) {
    uint32_t length = 0;
    uint8_t type[4];
    in.skip(sizeof kPngSignature);
    if (!in.bigEndian32(length) || !in.bytes(type, 4) || !in.bigEndian32(header.width) ||
        !in.bigEndian32(header.height)) {
        return "PNG cut short in its header";
    }
    return isChunkType(type, "IHDR") ? nullptr : "PNG does not start with IHDR";
}

// Markers that stand alone, without a length: TEM, the restarts and a second start.
bool isStandaloneJpegMarker(uint8_t marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
}

// The frame headers of every coding process; C4, C8 and CC are tables and the reserved mark.
bool isJpegFrame(uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Past the coded data of a scan, onto the marker that ends it; stuffed zeros, restarts and fill
// bytes are part of the data.
bool skipJpegScanData(Cursor& in) {
    // Two bytes are needed to tell a marker from data. The cursor stops on the 0xff itself,
    // because readJpegHeader expects to read that byte next. In ff ff d9 the first 0xff is stepped
    // over as fill and the second is where it stops.
    while (in.remaining() >= 2) {
        if (in.peek(0) == kJpegMarker) {
            const uint8_t next = in.peek(1);
            if (next != 0x00 && next != kJpegMarker && !(next >= 0xd0 && next <= 0xd7)) {
                return true;
            }
        }
        in.skip(1);
    }
    return false;
}

// Goes on after the frame header has given the size, segment by segment to the end marker, since
// only reaching that marker shows that the file is complete. The start marker must already have
// been matched.
const char* readJpegHeader(Cursor& in, ImageHeader& header) {
    in.skip(sizeof kJpegStart);
    bool frame = false;
    while (true) {
        uint8_t marker = 0;
        if (!in.byte(marker) || marker != kJpegMarker) {
            return "JPEG cut short or out of step between its segments";
        }
        // A marker may be preceded by any number of 0xff fill bytes; the first other byte is its
        // code.
        do {
            if (!in.byte(marker)) {
                return "JPEG cut short at a marker";
            }
        } while (marker == kJpegMarker);
        if (isStandaloneJpegMarker(marker)) {
            continue;
        }
        if (marker == kJpegEnd) {
            return frame ? nullptr : "JPEG without a frame";
        }
        uint16_t length = 0;
        // The length counts its own two bytes, so 2 means an empty segment. Refusing less than 2
        // first keeps the subtraction from wrapping.
        if (!in.bigEndian16(length) || length < 2 || size_t(length) - 2 > in.remaining()) {
            return "JPEG segment runs past the end of the file";
        }
        // A copy at the start of the segment's data, so that the frame header can be read from it
        // while the main cursor moves on to the next segment.
        Cursor segment = in;
        in.skip(size_t(length) - 2);
        if (isJpegFrame(marker)) {
            uint16_t height = 0;
            uint16_t width = 0;
            // The skipped byte is the sample precision, and the height is stored before the width.
            // A second frame header is refused, so the size once read cannot be replaced.
            if (frame || !segment.skip(1) || !segment.bigEndian16(height) ||
                !segment.bigEndian16(width)) {
                return "JPEG frame header out of place or cut short";
            }
            header.width = width;
            header.height = height;
            frame = true;
        } else if (marker == kJpegScan) {
            if (!frame) {
                return "JPEG scan before its frame header";
            }
            // The coded data has no length of its own and has to be searched for its end. The loop
            // then carries on, as a progressive file has several scans with tables between them.
            if (!skipJpegScanData(in)) {
                return "JPEG cut short before its end";
            }
        }
    }
}

// Checks the screen's sides here because only the image's size is returned in header, and
// readImageHeader could not test the screen afterwards.
const char* readGifHeader(Cursor& in, ImageHeader& header) {
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    uint8_t packed = 0;
    in.skip(6);
    if (!in.littleEndian16(screenWidth) || !in.littleEndian16(screenHeight) || !in.byte(packed) ||
        !in.skip(2) || !in.skip(gifColourTableSize(packed))) {
        return "GIF cut short in its header";
    }
    // The decoder sizes its frames by the screen as well as by the image.
    if (screenWidth > kMaxImageSide || screenHeight > kMaxImageSide) {
        return "picture wider or taller than the game takes";
    }
    // What SDL_image decodes, and allocates, is the first image.
    while (true) {
        uint8_t block = 0;
        uint64_t data = 0;
        if (!in.byte(block) || block == kGifTrailer) {
            return "GIF without an image";
        }
        if (block == kGifImage) {
            uint16_t width = 0;
            uint16_t height = 0;
            if (!in.skip(4) || !in.littleEndian16(width) || !in.littleEndian16(height)) {
                return "GIF image cut short";
            }
            header.width = width;
            header.height = height;
            return nullptr;
        }
        // Only extensions may stand before the first image; their sub-blocks are stepped over and
        // data is not looked at.
        if (block != kGifExtension || !in.skip(1) || !skipSubBlocks(in, data)) {
            return "GIF block of no known kind or cut short";
        }
    }
}

bool isBmpDepth(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Where a BMP's pixels start, their depth and compression.
struct BmpLayout {
    // Counted from the start of the file, not from the end of the headers.
    uint32_t pixelsAt = 0;
    uint16_t bits = 0;
    // Stays 0, which is uncompressed, when the header is too short to have this field.
    uint32_t compression = 0;
};

// The cursor must stand at the start of the file, and size is that of the whole file. The layout
// is filled in only on success; header may already have been written when the depth is refused.
const char* readBmpHeader(Cursor& in, ImageHeader& header, size_t size, BmpLayout& layout) {
    uint32_t pixelsAt = 0;
    uint32_t infoSize = 0;
    // Over the two letters, the file size and the reserved fields, to the offset of the pixels.
    in.skip(10);
    if (!in.littleEndian32(pixelsAt) || !in.littleEndian32(infoSize)) {
        return "BMP cut short in its header";
    }
    // The whole header must be there: the decoder reads what is missing as zeros.
    if (infoSize < kBmpCoreHeader || uint64_t(14) + infoSize > size) {
        return "BMP header of no known kind or cut short";
    }
    uint16_t bits = 0;
    uint32_t compression = 0;
    // The oldest header has 16-bit sides without a sign. Its reads are not tested one by one,
    // because the whole header was found to be in the file above; the same holds for the longer
    // header.
    if (infoSize == kBmpCoreHeader) {
        uint16_t width = 0;
        uint16_t height = 0;
        in.littleEndian16(width);
        in.littleEndian16(height);
        in.skip(2);
        in.littleEndian16(bits);
        header.width = width;
        header.height = height;
    } else {
        if (infoSize < kBmpSmallestInfoHeader) {
            return "BMP header of no known kind or cut short";
        }
        uint32_t width = 0;
        uint32_t height = 0;
        in.littleEndian32(width);
        in.littleEndian32(height);
        in.skip(2);
        in.littleEndian16(bits);
        // The compression field takes bytes 16 to 19 of the info header, so it exists only from a
        // size of 20 on.
        if (infoSize >= kBmpSmallestInfoHeader + 4) {
            in.littleEndian32(compression);
        }
        // Both are signed; a negative height only means the rows run top down.
        if (int32_t(width) < 0 || height == 0x80000000u) {
            return "BMP of an impossible size";
        }
        header.width = width;
        // 0xffffff9c is -100 and becomes a height of 100. The one value that cannot be negated,
        // 0x80000000, was refused just above.
        header.height = int32_t(height) < 0 ? uint32_t(-int32_t(height)) : height;
    }
    if (!isBmpDepth(bits)) {
        return "BMP of an unknown depth";
    }
    layout.pixelsAt = pixelsAt;
    layout.bits = bits;
    layout.compression = compression;
    return nullptr;
}

// Uncompressed rows (plain or with bit fields) must all be in the file: the decoder would take
// a cut file's missing rows as black.
const char* checkBmp(const uint8_t* bytes, size_t size) {
    const uint32_t kBmpRgb = 0;
    const uint32_t kBmpBitFields = 3;
    ImageHeader header;
    BmpLayout layout;
    Cursor in(bytes, size);
    if (const char* problem = readBmpHeader(in, header, size, layout)) {
        return problem;
    }
    // The length of compressed rows cannot be worked out from the size, so those files are left to
    // the decoder.
    if (layout.compression != kBmpRgb && layout.compression != kBmpBitFields) {
        return nullptr;
    }
    // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits: (120 + 31)
    // / 32 is 4 words, so 16 bytes, one of them padding.
    const uint64_t row = (uint64_t(header.width) * layout.bits + 31) / 32 * 4;
    if (uint64_t(layout.pixelsAt) + row * header.height > size) {
        return "BMP whose pixels run past the end of the file";
    }
    return nullptr;
}

// The caller must have matched the four-byte magic, which makes the first byte readable before the
// size is tested. That byte settles the byte order for all the numbers that follow.
const char* readTiffHeader(const uint8_t* bytes, size_t size, ImageHeader& header) {
    const bool little = bytes[0] == 'I';
    const auto u16 = [little](const uint8_t* p) {
        return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
    };
    const auto u32 = [little](const uint8_t* p) {
        return little ? uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]
                      : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    if (size < 8) {
        return "TIFF cut short in its header";
    }
    // The first directory, which is the one decoded.
    const uint64_t directory = u32(bytes + 4);
    // The offset comes from the file and may be anything up to 32 bits; held in 64 bits, it can be
    // added to without wrapping. The two bytes are the count of entries read next.
    if (directory + 2 > size) {
        return "TIFF directory past the end of the file";
    }
    const uint16_t entries = u16(bytes + directory);
    // Entries are 12 bytes each: a directory at 8 with 10 entries needs 8 + 2 + 120 = 130 bytes.
    // This one test covers all the reads in the loop below.
    if (directory + 2 + uint64_t(entries) * 12 > size) {
        return "TIFF directory runs past the end of the file";
    }
    bool haveWidth = false;
    bool haveHeight = false;
    for (uint16_t i = 0; i < entries; ++i) {
        const uint8_t* entry = bytes + directory + 2 + size_t(i) * 12;
        const uint16_t tag = u16(entry);
        const uint16_t type = u16(entry + 2);
        if (tag != kTiffWidthTag && tag != kTiffHeightTag) {
            continue;
        }
        if (type != kTiffShort && type != kTiffLong) {
            return "TIFF size of an unknown type";
        }
        // A short fills the first two of the value's four bytes in either byte order, so it has to
        // be read as two bytes; reading four would give a wrong size in a big-endian file.
        const uint32_t value = type == kTiffShort ? u16(entry + 8) : u32(entry + 8);
        if (tag == kTiffWidthTag) {
            header.width = value;
            haveWidth = true;
        } else {
            header.height = value;
            haveHeight = true;
        }
    }
    return haveWidth && haveHeight ? nullptr : "TIFF without its size";
}

// The kind is set before its reader runs, so it is filled in even when the reader reports a
// problem. The readers get a cursor at the very start and step over the signature themselves.
const char* readKindAndSize(const uint8_t* bytes, size_t size, ImageHeader& header) {
    Cursor in(bytes, size);
    if (startsWith(bytes, size, kPngSignature, sizeof kPngSignature)) {
        header.kind = ImageKind::kPng;
        return readPngHeader(in, header);
    }
    if (startsWith(bytes, size, kJpegStart, sizeof kJpegStart)) {
        header.kind = ImageKind::kJpeg;
        return readJpegHeader(in, header);
    }
    if (startsWith(bytes, size, "GIF87a", 6) || startsWith(bytes, size, "GIF89a", 6)) {
        header.kind = ImageKind::kGif;
        return readGifHeader(in, header);
    }
    if (startsWith(bytes, size, "BM", 2)) {
        header.kind = ImageKind::kBmp;
        BmpLayout layout;
        return readBmpHeader(in, header, size, layout);
    }
    // The magic contains a zero byte, so its length is given outright and not taken from the
    // string.
    if (startsWith(bytes, size, "II*\0", 4) || startsWith(bytes, size, "MM\0*", 4)) {
        header.kind = ImageKind::kTiff;
        return readTiffHeader(bytes, size, header);
    }
    return "not a PNG, JPEG, GIF, BMP or TIFF file";
}

} // namespace

const char* readImageHeader(const uint8_t* bytes, size_t size, ImageHeader& header) {
    // Clears whatever an earlier call left. After a failure the fields may be partly filled, so
    // only a null result makes them usable.
    header = ImageHeader();
    if (bytes == nullptr) {
        return "no bytes";
    }
    if (const char* problem = readKindAndSize(bytes, size, header)) {
        return problem;
    }
    if (header.width == 0 || header.height == 0) {
        return "picture of no size";
    }
    if (header.width > kMaxImageSide || header.height > kMaxImageSide) {
        return "picture wider or taller than the game takes";
    }
    // 5000 x 5000 is exactly 25000000 and passes; 5001 x 5000 is refused, although both sides are
    // far below the side limit.
    if (uint64_t(header.width) * header.height > kMaxImagePixels) {
        return "picture of more pixels than the game takes";
    }
    return nullptr;
}

const char* findImageContainerDamage(const uint8_t* bytes, size_t size) {
    // Missing bytes count as no damage here, whereas readImageHeader reports them as a problem.
    if (bytes == nullptr) {
        return nullptr;
    }
    if (startsWith(bytes, size, kPngSignature, sizeof kPngSignature)) {
        return checkPng(bytes, size);
    }
    if (startsWith(bytes, size, "GIF87a", 6) || startsWith(bytes, size, "GIF89a", 6)) {
        return checkGif(bytes, size);
    }
    if (startsWith(bytes, size, "BM", 2)) {
        return checkBmp(bytes, size);
    }
    return nullptr;
}
