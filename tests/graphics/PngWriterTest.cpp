/*
 * Checks the PNG encoder by taking its output apart independently rather than comparing it with
 * stored bytes. The encoded bytes are split into CRC-checked chunks, the header fields are read at
 * fixed offsets, and the image data is inflated with zlib and compared with the source pixels. The
 * remaining tests cover refused arguments, which must give an empty result, and the file writer,
 * whose file must match the in-memory encoding byte for byte.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/support/ScratchFile.h"
#include "tools/png/PngWriter.h"

namespace {

// Each byte is widened before its shift, so a top byte of 0x80 or more does not overflow a signed
// int. The bytes 0, 0, 0, 13 give 13.
uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG into its chunks, checking the signature and every CRC on the way.
std::vector<Chunk> readChunks(const std::vector<uint8_t>& png) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    EXPECT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), kSignature, 8), 0);
    size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC at four each, with no data.
    while (at + 12 <= png.size()) {
        const uint32_t length = bigEndian32(&png[at]);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            break;
        }
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&png[at + 4]), 4);
        chunk.data.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
        // The CRC covers the type and the data but not the length field, hence the start at +4 and
        // the four extra bytes.
        const uLong crc = crc32(0L, &png[at + 4], length + 4);
        EXPECT_EQ(bigEndian32(&png[at + 8 + length]), static_cast<uint32_t>(crc)) << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    // Fails if a tail too short to be a chunk is left over, or if the loop broke off early.
    EXPECT_EQ(at, png.size());
    return chunks;
}

TEST(PngWriterTest, EncodesRgbaRowsWithTheirStride) {
    // 3 x 2 pixels in rows of 16 bytes; the last 4 bytes of each row must not appear.
    std::vector<uint8_t> rgba(32, 0xEE);
    // Row 0 holds 0 to 11 and row 1 holds 100 to 111, so neither can be mistaken for the 0xEE
    // (238) padding.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 12; ++i) {
            rgba[row * 16 + i] = static_cast<uint8_t>(row * 100 + i);
        }
    }
    const std::vector<uint8_t> png = encodePng(rgba.data(), 3, 2, 16);
    const std::vector<Chunk> chunks = readChunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());

    const std::vector<uint8_t>& header = chunks[0].data;
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(bigEndian32(&header[0]), 3u);
    EXPECT_EQ(bigEndian32(&header[4]), 2u);
    EXPECT_EQ(header[8], 8);  // bit depth
    EXPECT_EQ(header[9], 6);  // RGBA
    EXPECT_EQ(header[12], 0); // not interlaced

    // One filter byte and 12 pixel bytes per row make 26 in all. With the padding encoded too
    // there would be 34, and uncompress would fail for lack of room.
    std::vector<uint8_t> raw(2 * (1 + 12));
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), chunks[1].data.size()), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(raw[row * 13], 0) << "filter type none";
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(raw[row * 13 + 1 + i], row * 100 + i);
        }
    }
}

TEST(PngWriterTest, RefusesUnusableArguments) {
    const uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_TRUE(encodePng(nullptr, 1, 1, 4).empty());
    EXPECT_TRUE(encodePng(pixel, 0, 1, 4).empty());
    EXPECT_TRUE(encodePng(pixel, 1, -1, 4).empty());
    EXPECT_TRUE(encodePng(pixel, 2, 1, 4).empty()) << "stride shorter than a row";
    // The same pixel with valid arguments is accepted, so the refusals above come from the
    // argument changed in each.
    EXPECT_FALSE(encodePng(pixel, 1, 1, 4).empty());
}

TEST(PngWriterTest, WritesTheFileOrReportsFailure) {
    const std::string path = scratchPath("png_writer.png");
    const uint8_t pixels[8] = {255, 0, 0, 255, 0, 255, 0, 128};
    ASSERT_TRUE(writePng(path.c_str(), pixels, 2, 1, 8));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<uint8_t> bytes(4096);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    EXPECT_EQ(bytes, encodePng(pixels, 2, 1, 8));
    // The file must be gone before the refused write below, so that the last check can show that
    // the refusal created none.
    std::remove(path.c_str());

    EXPECT_FALSE(writePng("/nonexistent-folder/x.png", pixels, 2, 1, 8));
    EXPECT_FALSE(writePng(path.c_str(), pixels, 0, 1, 8));
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

} // namespace
