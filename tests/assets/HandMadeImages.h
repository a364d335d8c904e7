#pragma once

// PNG, GIF, BMP and TIFF files made byte by byte by the image tests (and a JPEG by libjpeg), so
// that every colour type, bit depth and kind of damage can be written without a binary fixture:
// whole files from a description, and the pieces (chunks, blocks) to build damaged ones from.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// ---- PNG ---------------------------------------------------------------------------------------

// One chunk: the length, the type, the data and the CRC over type and data.
Bytes pngChunk(const char* type, const Bytes& data);
// A chunk whose length field says claimedLength whatever the data holds (no CRC after it).
Bytes pngChunkHeader(const char* type, uint32_t claimedLength);
// The signature followed by the pieces in order.
Bytes pngFile(const std::vector<Bytes>& pieces);
Bytes pngHeaderData(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0);
// The zlib stream of the scanlines, each given its filter byte 0.
Bytes pngImageData(const std::vector<Bytes>& scanlines);

// A picture as its samples: channels per pixel by colour type (0 grey, 2 RGB, 3 index, 4 grey
// and alpha, 6 RGBA), each at most 2^depth - 1, row after row.
struct PngPicture {
    int width = 1;
    int height = 1;
    int depth = 8;
    int colourType = 6;
    std::vector<uint16_t> samples;
    Bytes palette;      // PLTE data (colour type 3)
    Bytes transparency; // tRNS data, written when not empty
};

int pngChannels(int colourType);
// Samples packed at their depth, most significant bits first, rows padded to whole bytes.
std::vector<Bytes> pngScanlines(const PngPicture& picture);
// IHDR, PLTE, tRNS, one IDAT and IEND.
Bytes pngOf(const PngPicture& picture);

// ---- GIF ---------------------------------------------------------------------------------------

// A picture as palette indices, row after row; the palette has 2 to 256 colours, a power of two.
struct GifPicture {
    int width = 1;
    int height = 1;
    Bytes palette; // 3 bytes a colour
    Bytes indices;
    int transparentIndex = -1; // given through a graphic control extension
};

// "GIF89a", the screen descriptor and the global colour table.
Bytes gifHeader(const GifPicture& picture);
// The graphic control extension that names the transparent index.
Bytes gifTransparency(int index);
// The image descriptor, the minimum code size and the LZW data in sub-blocks with their
// terminator; a local table when local is set.
Bytes gifImage(const GifPicture& picture, bool local = false);
// Header, transparency when wanted, the image and the trailer.
Bytes gifOf(const GifPicture& picture);

Bytes joined(const std::vector<Bytes>& pieces);

// ---- BMP, TIFF and JPEG ------------------------------------------------------------------------

// Pictures given as 3 bytes a pixel (red, green, blue), row after row from the top.
// An uncompressed 24-bit BMP, rows bottom up and padded to 4 bytes.
Bytes bmpOf(int width, int height, const Bytes& rgb);
// A baseline TIFF of one uncompressed strip, little-endian ("II").
Bytes tiffOf(int width, int height, const Bytes& rgb);
// A baseline JPEG at quality 90.
Bytes jpegOf(int width, int height, const Bytes& rgb);
