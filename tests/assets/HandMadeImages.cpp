/*
 * Builds image files in memory, byte by byte for PNG, GIF, BMP and TIFF and through libjpeg for
 * JPEG. The PNG and GIF builders come in layers: small functions each return one piece of the
 * format, and pngOf and gifOf put those pieces in file order, so a caller can also join pieces of
 * its own into an unusual file. Multi-byte numbers go through the append helpers, big-endian for
 * PNG and little-endian for the rest. Sizes and sample counts are taken as given, so the pixel
 * data must match the stated width and height.
 */
#include "tests/assets/HandMadeImages.h"

#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void appendBigEndian32(Bytes& out, uint32_t value) {
    out.push_back(uint8_t(value >> 24));
    out.push_back(uint8_t(value >> 16));
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void appendLittleEndian16(Bytes& out, int value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void appendLittleEndian32(Bytes& out, uint32_t value) {
    appendLittleEndian16(out, int(value & 0xffff));
    appendLittleEndian16(out, int(value >> 16));
}

// One directory entry of a little-endian TIFF: a short or a long value held in place.
void appendTiffEntry(Bytes& out, uint16_t tag, uint16_t type, uint32_t value) {
    appendLittleEndian16(out, tag);
    appendLittleEndian16(out, type);
    appendLittleEndian32(out, 1);
    // A short sits in the first two bytes of the four-byte value field, and in little-endian order
    // a 32-bit write puts it there, so both types share this line.
    appendLittleEndian32(out, value);
}

// Finds the smallest width, never below 1, whose power of two covers the count: 5 colours give 3
// bits, 4 give 2, and 0 or 1 give 1.
int bitsFor(size_t colours) {
    int bits = 1;
    while ((size_t(1) << bits) < colours) {
        ++bits;
    }
    return bits;
}

// LZW codes packed least significant bit first, in sub-blocks of at most 255 bytes. A clear
// code comes often enough that the code width never has to grow.
Bytes gifImageData(const Bytes& indices, int minimumCodeSize) {
    const int width = minimumCodeSize + 1;
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    // A decoder adds a table entry for each code after the first since a clear, starting at end +
    // 1. With a minimum size of 2, codes are 3 bits wide and entries start at 6; two indices per
    // clear add only entry 6, short of the 8 that would widen the codes.
    const int perClear = (1 << minimumCodeSize) - 2;
    Bytes packed;
    uint32_t buffer = 0;
    int bits = 0;
    const auto emit = [&](int code) {
        // Fewer than 8 bits are left over between calls, so the new code lands just above them and
        // the 32-bit buffer has room to spare.
        buffer |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(uint8_t(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        if (i % size_t(perClear) == 0) {
            emit(clear);
        }
        emit(indices[i]);
    }
    emit(end);
    // The last code rarely ends on a byte boundary; the unused high bits go out as zeros.
    if (bits > 0) {
        packed.push_back(uint8_t(buffer));
    }
    Bytes out;
    out.push_back(uint8_t(minimumCodeSize));
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t length = std::min<size_t>(255, packed.size() - at);
        out.push_back(uint8_t(length));
        out.insert(out.end(), packed.begin() + long(at), packed.begin() + long(at + length));
    }
    // An empty sub-block ends the image data.
    out.push_back(0);
    return out;
}

} // namespace

Bytes joined(const std::vector<Bytes>& pieces) {
    Bytes out;
    for (const Bytes& piece : pieces) {
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

// ---- PNG ---------------------------------------------------------------------------------------

Bytes pngChunk(const char* type, const Bytes& data) {
    Bytes out;
    // The length counts the data alone, not the type or the checksum.
    appendBigEndian32(out, uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0L, reinterpret_cast<const Bytef*>(type), 4),
                            data.empty() ? nullptr : data.data(), uInt(data.size()));
    appendBigEndian32(out, uint32_t(crc));
    return out;
}

// The length is whatever the caller claims and no data or checksum follows, so a chunk can
// announce more than the file holds.
Bytes pngChunkHeader(const char* type, uint32_t claimedLength) {
    Bytes out;
    appendBigEndian32(out, claimedLength);
    out.insert(out.end(), type, type + 4);
    return out;
}

Bytes pngFile(const std::vector<Bytes>& pieces) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const Bytes rest = joined(pieces);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

Bytes pngHeaderData(uint32_t width, uint32_t height, int depth, int colourType, int interlace) {
    Bytes out;
    appendBigEndian32(out, width);
    appendBigEndian32(out, height);
    out.push_back(uint8_t(depth));
    out.push_back(uint8_t(colourType));
    // Compression and filter method, for which PNG defines only 0.
    out.push_back(0);
    out.push_back(0);
    out.push_back(uint8_t(interlace));
    return out;
}

Bytes pngImageData(const std::vector<Bytes>& scanlines) {
    Bytes raw;
    for (const Bytes& line : scanlines) {
        // Filter type 0 means the scanline is stored as it is, so no neighbouring row is needed to
        // read it back.
        raw.push_back(0);
        raw.insert(raw.end(), line.begin(), line.end());
    }
    // compressBound gives the worst case, compress then overwrites size with the length really
    // used, and the resize drops the rest.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

int pngChannels(int colourType) {
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    // Greyscale and palette images both carry one sample per pixel.
    default:
        return 1;
    }
}

// Takes samples row by row with channels interleaved, and needs width x height x channels of them.
// Each row starts on a fresh byte.
std::vector<Bytes> pngScanlines(const PngPicture& picture) {
    const int channels = pngChannels(picture.colourType);
    std::vector<Bytes> lines;
    size_t next = 0;
    for (int y = 0; y < picture.height; ++y) {
        Bytes line;
        uint32_t buffer = 0;
        int bits = 0;
        for (int i = 0; i < picture.width * channels; ++i) {
            const uint16_t sample = picture.samples[next++];
            if (picture.depth == 16) {
                line.push_back(uint8_t(sample >> 8));
                line.push_back(uint8_t(sample));
                continue;
            }
            // Earlier samples move up, so the leftmost pixel ends in the high bits: at depth 2,
            // samples 1, 2, 3, 0 make 0x6c. A sample must be below 2 to the power of depth or it
            // would spill into its neighbour.
            buffer = buffer << picture.depth | sample;
            bits += picture.depth;
            if (bits == 8) {
                line.push_back(uint8_t(buffer));
                buffer = 0;
                bits = 0;
            }
        }
        if (bits > 0) {
            // A part-filled last byte is aligned to the top: a lone 4-bit sample 0xa becomes 0xa0.
            line.push_back(uint8_t(buffer << (8 - bits)));
        }
        lines.push_back(line);
    }
    return lines;
}

Bytes pngOf(const PngPicture& picture) {
    std::vector<Bytes> chunks;
    chunks.push_back(
        pngChunk("IHDR", pngHeaderData(uint32_t(picture.width), uint32_t(picture.height),
                                       picture.depth, picture.colourType)));
    // PNG wants the palette before the transparency, and both before the image data.
    if (!picture.palette.empty()) {
        chunks.push_back(pngChunk("PLTE", picture.palette));
    }
    if (!picture.transparency.empty()) {
        chunks.push_back(pngChunk("tRNS", picture.transparency));
    }
    chunks.push_back(pngChunk("IDAT", pngImageData(pngScanlines(picture))));
    chunks.push_back(pngChunk("IEND", {}));
    return pngFile(chunks);
}

// ---- GIF ---------------------------------------------------------------------------------------

Bytes gifHeader(const GifPicture& picture) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    appendLittleEndian16(out, picture.width);
    appendLittleEndian16(out, picture.height);
    const int bits = bitsFor(picture.palette.size() / 3);
    // The flag for a global table, then colour resolution and table size, both stored as bits
    // minus one: 4 colours give 0x91. The reader expects 2 to the power of bits entries, and the
    // palette is written without padding.
    out.push_back(uint8_t(0x80 | (bits - 1) << 4 | (bits - 1)));
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), picture.palette.begin(), picture.palette.end());
    return out;
}

Bytes gifTransparency(int index) {
    // A graphic control extension: 4 bytes of content, with the transparency flag set and no
    // delay, then a terminator. It applies to the image that follows, so it has to precede it.
    return {0x21, 0xf9, 4, 0x01, 0, 0, uint8_t(index), 0};
}

Bytes gifImage(const GifPicture& picture, bool local) {
    Bytes out = {0x2c};
    appendLittleEndian16(out, 0);
    appendLittleEndian16(out, 0);
    appendLittleEndian16(out, picture.width);
    appendLittleEndian16(out, picture.height);
    const int bits = bitsFor(picture.palette.size() / 3);
    if (local) {
        out.push_back(uint8_t(0x80 | (bits - 1)));
        out.insert(out.end(), picture.palette.begin(), picture.palette.end());
    } else {
        out.push_back(0);
    }
    // GIF does not allow a minimum code size below 2, even for two colours.
    const Bytes data = gifImageData(picture.indices, bits < 2 ? 2 : bits);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes gifOf(const GifPicture& picture) {
    std::vector<Bytes> pieces = {gifHeader(picture)};
    if (picture.transparentIndex >= 0) {
        pieces.push_back(gifTransparency(picture.transparentIndex));
    }
    pieces.push_back(gifImage(picture));
    pieces.push_back({0x3b});
    return joined(pieces);
}

Bytes bmpOf(int width, int height, const Bytes& rgb) {
    // Rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
    const uint32_t row = uint32_t(width * 3 + 3) / 4 * 4;
    const uint32_t pixels = row * uint32_t(height);
    Bytes out = {'B', 'M'};
    appendLittleEndian32(out, 54 + pixels);
    appendLittleEndian32(out, 0);
    // Pixels start after the 14-byte file header and the 40-byte info header.
    appendLittleEndian32(out, 54);
    appendLittleEndian32(out, 40);
    appendLittleEndian32(out, uint32_t(width));
    appendLittleEndian32(out, uint32_t(height));
    appendLittleEndian16(out, 1);
    appendLittleEndian16(out, 24);
    for (int i = 0; i < 6; ++i) {
        appendLittleEndian32(out, 0);
    }
    // A positive height means the bottom row is stored first, and each pixel goes out as blue,
    // green, red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < row; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

Bytes tiffOf(int width, int height, const Bytes& rgb) {
    const uint16_t kShort = 3;
    const uint16_t kLong = 4;
    const uint16_t entries = 10;
    // An entry count, 12 bytes per entry and the offset of the next directory: 126 bytes for 10
    // entries. The sample depths then land at 134 and the pixels at 140. Adding an entry means
    // raising the count, and tags must stay in ascending order.
    const uint32_t directorySize = 2 + entries * 12 + 4;
    const uint32_t bitsAt = 8 + directorySize;
    const uint32_t stripAt = bitsAt + 6;
    Bytes out = {'I', 'I', '*', 0};
    appendLittleEndian32(out, 8);
    appendLittleEndian16(out, entries);
    appendTiffEntry(out, 256, kLong, uint32_t(width));
    appendTiffEntry(out, 257, kLong, uint32_t(height));
    // Three samples of 8 bits: the count of 3 does not fit in place, so it points after.
    appendLittleEndian16(out, 258);
    appendLittleEndian16(out, kShort);
    appendLittleEndian32(out, 3);
    appendLittleEndian32(out, bitsAt);
    appendTiffEntry(out, 259, kShort, 1);
    appendTiffEntry(out, 262, kShort, 2);
    appendTiffEntry(out, 273, kLong, stripAt);
    appendTiffEntry(out, 277, kShort, 3);
    // Rows per strip equals the height, so the whole picture is one strip.
    appendTiffEntry(out, 278, kLong, uint32_t(height));
    appendTiffEntry(out, 279, kLong, uint32_t(rgb.size()));
    appendTiffEntry(out, 284, kShort, 1);
    // A next-directory offset of zero marks this as the last one.
    appendLittleEndian32(out, 0);
    for (int i = 0; i < 3; ++i) {
        appendLittleEndian16(out, 8);
    }
    out.insert(out.end(), rgb.begin(), rgb.end());
    return out;
}

// JPEG is lossy, so decoded pixels come only close to rgb.
Bytes jpegOf(int width, int height, const Bytes& rgb) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate the output itself and leaves the caller
    // to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer pointer and size are final only after jpeg_finish_compress, and the bytes must be
    // copied before the free below.
    const Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}
