#include "tests/assets/HandMadeImages.h"

#include <zlib.h>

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
    const int perClear = (1 << minimumCodeSize) - 2;
    Bytes packed;
    uint32_t buffer = 0;
    int bits = 0;
    const auto emit = [&](int code) {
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
    appendBigEndian32(out, uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(crc32(0L, reinterpret_cast<const Bytef*>(type), 4),
                            data.empty() ? nullptr : data.data(), uInt(data.size()));
    appendBigEndian32(out, uint32_t(crc));
    return out;
}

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
    out.push_back(0);
    out.push_back(0);
    out.push_back(uint8_t(interlace));
    return out;
}

Bytes pngImageData(const std::vector<Bytes>& scanlines) {
    Bytes raw;
    for (const Bytes& line : scanlines) {
        raw.push_back(0);
        raw.insert(raw.end(), line.begin(), line.end());
    }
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
    default:
        return 1;
    }
}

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
            buffer = buffer << picture.depth | sample;
            bits += picture.depth;
            if (bits == 8) {
                line.push_back(uint8_t(buffer));
                buffer = 0;
                bits = 0;
            }
        }
        if (bits > 0) {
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
    out.push_back(uint8_t(0x80 | (bits - 1) << 4 | (bits - 1)));
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), picture.palette.begin(), picture.palette.end());
    return out;
}

Bytes gifTransparency(int index) {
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
