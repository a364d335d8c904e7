/*
 * Reads a PNG file whole, checks it and decodes it to RGBA bytes, accepting just a narrow form:
 * IHDR, IDAT and IEND chunks, 8-bit RGBA, no interlace. The chunk walk verifies each CRC, records
 * the chunk types and gathers the compressed data; the result is then inflated and unfiltered row
 * by row. The first failed check sets the error text and returns false, possibly leaving the
 * output partly filled.
 */
#include "StrictPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Picks the neighbour closest to a + b - c; ties favour a, then b. With a=10, b=20, c=12 the
// estimate is 18, the distances are 8, 2 and 6, and b wins.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

} // namespace

bool readStrictPng(const std::string& path, StrictPng& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    static const uint8_t kSig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (f.size() < 8 || !std::equal(kSig, kSig + 8, f.begin())) {
        error = "not a PNG";
        return false;
    }
    std::vector<uint8_t> idat;
    size_t pos = 8;
    int bitDepth = 0, interlace = -1;
    // Twelve bytes is the smallest chunk: length, type and CRC at four bytes apiece, with no data.
    while (pos + 12 <= f.size()) {
        const uint32_t len = be32(&f[pos]);
        if (pos + 12 + len > f.size()) {
            error = "chunk runs past the end";
            return false;
        }
        const std::string type(f.begin() + pos + 4, f.begin() + pos + 8);
        const uint8_t* data = &f[pos + 8];
        const uint32_t crc = be32(&f[pos + 8 + len]);
        // The CRC covers the type and the data but not the length field, hence the start at pos +
        // 4 and the size len + 4.
        if (crc32(crc32(0, nullptr, 0), &f[pos + 4], len + 4) != crc) {
            error = "bad CRC in " + type;
            return false;
        }
        out.m_chunks.push_back(type);
        if (type == "IHDR") {
            out.m_width = static_cast<int>(be32(data));
            out.m_height = static_cast<int>(be32(data + 4));
            bitDepth = data[8];
            out.m_colourType = data[9];
            interlace = data[12];
        } else if (type == "IDAT") {
            // One zlib stream may be split across several IDAT chunks, so the pieces are joined
            // before inflating.
            idat.insert(idat.end(), data, data + len);
        } else if (type != "IEND") {
            error = "unexpected chunk " + type;
            return false;
        }
        pos += 12 + len;
        if (type == "IEND") {
            break;
        }
    }
    if (pos != f.size() || out.m_chunks.empty() || out.m_chunks.front() != "IHDR" ||
        out.m_chunks.back() != "IEND") {
        error = "chunks out of order or trailing bytes";
        return false;
    }
    if (bitDepth != 8 || out.m_colourType != 6 || interlace != 0) {
        error = "not 8-bit RGBA without interlace";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(out.m_width) * 4;
    // Every row carries one filter byte ahead of its pixels.
    std::vector<uint8_t> raw((rowBytes + 1) * static_cast<size_t>(out.m_height));
    uLongf rawLen = raw.size();
    // rawLen goes in as the buffer capacity and comes back as the inflated size, so comparing it
    // catches short data.
    if (uncompress(raw.data(), &rawLen, idat.data(), idat.size()) != Z_OK || rawLen != raw.size()) {
        error = "image data does not inflate to its size";
        return false;
    }
    out.m_rgba.assign(rowBytes * static_cast<size_t>(out.m_height), 0);
    for (int y = 0; y < out.m_height; ++y) {
        const uint8_t filter = raw[y * (rowBytes + 1)];
        const uint8_t* src = &raw[y * (rowBytes + 1) + 1];
        uint8_t* row = &out.m_rgba[y * rowBytes];
        const uint8_t* prev = y > 0 ? &out.m_rgba[(y - 1) * rowBytes] : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            // Neighbours are decoded bytes one pixel (4 bytes) left, above, and above-left; those
            // outside the image count as 0.
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = prev ? prev[i] : 0;
            const int c = (prev && i >= 4) ? prev[i - 4] : 0;
            int v = src[i];
            switch (filter) {
            case 0:
                break;
            case 1:
                v += a;
                break;
            case 2:
                v += b;
                break;
            case 3:
                v += (a + b) / 2;
                break;
            case 4:
                v += paeth(a, b, c);
                break;
            default:
                error = "bad filter type";
                return false;
            }
            // The cast keeps the sum modulo 256, as PNG filters require: 200 + 100 becomes 44.
            row[i] = static_cast<uint8_t>(v);
        }
    }
    return true;
}
