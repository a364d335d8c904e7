/*
 * Pins down the byte encodings that ByteWriter produces and ByteReader takes apart: little-endian
 * 32-bit integers, strings as a length followed by their characters, and floats as 32-bit
 * fixed-point values in steps of 1/256. The first tests compare against literal bytes, so writer
 * and reader are checked apart, and a later round trip joins them. Failure is covered too: a read
 * that cannot be met leaves the cursor in place and marks the reader failed until rewind. The last
 * tests fill a ByteReader from files, streams and memory around ByteReader::kMaxSize, each load
 * replacing what the reader held.
 */
#include "core/BinaryIO.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/RefPtr.h"
#include "tests/support/MemoryAssetIO.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// Runs the callable on a fresh ByteWriter, so each expectation sees just the bytes of its own
// calls.
template <class Write> Bytes written(Write write) {
    ByteWriter writer;
    write(writer);
    return writer.bytes();
}

TEST(BinaryIOTest, TheWriterProducesTheFileEncodings) {
    EXPECT_EQ(written([](ByteWriter& w) { w.writeInt32(-1); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(written([](ByteWriter& w) { w.writeUInt32(0x01020304u); }), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(written([](ByteWriter& w) { w.writeString(String()); }), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(written([](ByteWriter& w) { w.writeString(String("abc")); }),
              (Bytes{3, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(written([](ByteWriter& w) {
                  w.writeMagic("BPR0");
                  w.writeInt32(-2);
                  w.writeByte(0xAB);
              }),
              (Bytes{'B', 'P', 'R', '0', 0xFE, 0xFF, 0xFF, 0xFF, 0xAB}));

    struct FixedCase {
        float value;
        int32_t stored;
    };
    // The scale is 256 and the fraction is cut toward zero, not rounded: -1.999 * 256 = -511.744
    // becomes -511, and 0.001 * 256 = 0.256 becomes 0.
    const FixedCase fixeds[] = {
        {1.5f, 384},
        {-1.999f, -511},
        {0.001f, 0},
        {-0.001f, 0},
        // Outside the format: clamped, and NaN has no value to keep.
        {1e10f, INT32_MAX},
        {-1e10f, INT32_MIN},
        {std::numeric_limits<float>::infinity(), INT32_MAX},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const FixedCase& c : fixeds) {
        EXPECT_EQ(toFixed(c.value), c.stored) << c.value;
        const Bytes bytes = written([&](ByteWriter& w) { w.writeFixed(c.value); });
        // Reading back as a plain integer bypasses the fixed-point decoding, so the stored value
        // itself is checked against toFixed.
        ByteReader reader(bytes);
        int32_t stored = 0;
        ASSERT_TRUE(reader.readInt32(stored));
        EXPECT_EQ(stored, c.stored) << c.value;
    }
    // 1.5 * 256 = 384 = 0x180, stored low byte first.
    EXPECT_EQ(written([](ByteWriter& w) { w.writeFixed(1.5f); }), (Bytes{0x80, 0x01, 0x00, 0x00}));
}

TEST(BinaryIOTest, TheReaderDecodesTheVectors) {
    {
        // The same four bytes twice: just the type asked for decides between 4294967295 and -1.
        ByteReader r(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        uint32_t u = 0;
        int32_t i = 0;
        EXPECT_TRUE(r.readUInt32(u) && r.readInt32(i));
        EXPECT_EQ(u, 4294967295u);
        EXPECT_EQ(i, -1);
    }
    {
        // 0x180 / 256 gives 1.5, and the stored -1 gives -1/256, the smallest step below zero.
        ByteReader r(Bytes{0x80, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
        float a = 0;
        float b = 0;
        EXPECT_TRUE(r.readFixed(a) && r.readFixed(b));
        EXPECT_EQ(a, 1.5f);
        EXPECT_EQ(b, -0.00390625f);
        EXPECT_EQ(fromFixed(-1), -0.00390625f);
    }
    {
        // A stored NUL cuts the String, and all its bytes are consumed.
        ByteReader r(Bytes{3, 0, 0, 0, 'a', 0, 'c', 9, 0, 0, 0});
        String s;
        int32_t after = 0;
        EXPECT_TRUE(r.readString(s) && r.readInt32(after));
        EXPECT_EQ(s.length(), 1u);
        EXPECT_STREQ(s.c_str(), "a");
        EXPECT_EQ(after, 9);
    }
    {
        ByteReader r(Bytes{0, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'});
        // Starts non-empty to show that a zero length overwrites the old text instead of leaving
        // it.
        String empty("stale");
        String hi;
        EXPECT_TRUE(r.readString(empty) && r.readString(hi));
        EXPECT_EQ(empty, String());
        EXPECT_EQ(hi, String("hi"));
        // Two 4-byte lengths plus two characters make 10.
        EXPECT_EQ(r.offset(), 10u);
    }
}

TEST(BinaryIOTest, ImpossibleLengthsAndShortReadsFailCleanly) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The length has to be checked against the bytes left before it is used. The third case claims
    // 0x80000000 bytes, which would turn negative as a signed 32-bit number.
    const Case cases[] = {
        {"length 0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}},
        {"length one past the bytes left", {4, 0, 0, 0, 'a', 'b', 'c'}},
        {"length alone", {0x00, 0x00, 0x00, 0x80}},
        {"cut length", {3, 0}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteReader r(c.bytes);
        String s("stale");
        EXPECT_FALSE(r.readString(s));
        EXPECT_EQ(s, String());
        // The failure is sticky: a later read fails too.
        int32_t value = 0;
        EXPECT_FALSE(r.readInt32(value));
    }
    // A short read without a string: two bytes cannot fill a 32-bit integer.
    ByteReader r(Bytes{1, 2});
    int32_t value = 7;
    EXPECT_FALSE(r.readInt32(value));
}

TEST(ByteReaderTest, FailedReadsConsumeNothingAndStick) {
    // Four bytes of magic, a 4-byte integer and one flag byte end at offset 9, leaving two bytes,
    // too few for the next integer.
    ByteReader reader(Bytes{'B', 'H', 'S', '0', 7, 0, 0, 0, 0xEE, 5, 0});
    EXPECT_FALSE(reader.expectMagic("BHSX", 4));
    EXPECT_EQ(reader.offset(), 0u);
    EXPECT_TRUE(reader.failed());
    // Rewind has to clear the failure as well as the offset, or the reads that follow would still
    // be refused.
    reader.rewind();
    EXPECT_TRUE(reader.expectMagic("BHS0", 4));
    int32_t count = 0;
    EXPECT_TRUE(reader.readInt32(count));
    EXPECT_EQ(count, 7);
    uint8_t flag = 0;
    EXPECT_TRUE(reader.readByte(flag));
    EXPECT_EQ(flag, 0xEE);
    EXPECT_EQ(reader.remaining(), 2u);

    uint32_t value = 99;
    EXPECT_FALSE(reader.readUInt32(value));
    // A failed integer read sets its output to 0, so the caller's earlier 99 does not survive.
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(reader.offset(), 9u);
    EXPECT_TRUE(reader.failed());
    // Sticky: even a byte that is there is no longer read.
    EXPECT_FALSE(reader.readByte(flag));
    EXPECT_EQ(reader.offset(), 9u);
}

TEST(ByteReaderTest, AShortStringLeavesTheCursorBeforeItsLength) {
    // The first string takes 4 + 1 = 5 bytes. The second claims 9 characters with one left, so the
    // cursor goes back over the length already read and stays at 5.
    ByteReader reader(Bytes{1, 0, 0, 0, 'x', 9, 0, 0, 0, 'a'});
    String s;
    EXPECT_TRUE(reader.readString(s));
    EXPECT_EQ(s, String("x"));
    EXPECT_FALSE(reader.readString(s));
    EXPECT_EQ(s, String());
    EXPECT_EQ(reader.offset(), 5u);
}

TEST(ByteReaderTest, RoundTripWithByteWriter) {
    ByteWriter writer;
    writer.writeMagic("PRF23");
    writer.writeString(String("Player One"));
    // -2.25 * 256 = -576 is a whole number, so the value survives the trip exactly and can be
    // compared with EXPECT_EQ.
    writer.writeFixed(-2.25f);
    writer.writeUInt32(0xDEADBEEFu);
    writer.writeByte(1);
    ByteReader reader(writer.bytes());
    String name;
    float fixed = 0;
    uint32_t word = 0;
    uint8_t byte = 0;
    EXPECT_TRUE(reader.expectMagic("PRF23", 5));
    EXPECT_TRUE(reader.readString(name));
    EXPECT_TRUE(reader.readFixed(fixed));
    EXPECT_TRUE(reader.readUInt32(word));
    EXPECT_TRUE(reader.readByte(byte));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(name, String("Player One"));
    EXPECT_EQ(fixed, -2.25f);
    EXPECT_EQ(word, 0xDEADBEEFu);
    EXPECT_EQ(byte, 1);
}

// Gives each file test a scratch folder. A failed assertion in SetUp keeps the test body from
// running, so no path is built on an empty folder name.
class ByteReaderFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_scratch.path().empty());
        m_folder = m_scratch.path();
    }
    // Creates a file of the given size filled with one byte value and returns its path. Size 0
    // still creates the file, but skips fwrite because an empty vector's data() may be null.
    std::string file(const char* name, size_t size) {
        const std::string path = m_folder + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        Bytes bytes(size, 0x5A);
        if (size > 0) {
            std::fwrite(bytes.data(), size, 1, f);
        }
        // Closing flushes the buffered bytes, so the reader sees the full size as soon as the path
        // is returned.
        std::fclose(f);
        return path;
    }
    ScratchFolder m_scratch{"bytereader"};
    std::string m_folder;
};

// One reader is reused on purpose: after the file at the cap, the one a byte larger must leave
// size 0, not the previous contents. A folder is reported as missing, like an absent path.
TEST_F(ByteReaderFileTest, LoadsWholeFilesUpToTheCap) {
    ByteReader reader;
    EXPECT_EQ(reader.loadFile(String(file("small", 10).c_str())), ByteReader::kLoaded);
    EXPECT_EQ(reader.size(), 10u);
    EXPECT_EQ(reader.loadFile(String(file("empty", 0).c_str())), ByteReader::kLoaded);
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_EQ(reader.loadFile(String(file("cap", ByteReader::kMaxSize).c_str())),
              ByteReader::kLoaded);
    EXPECT_EQ(reader.size(), ByteReader::kMaxSize);
    EXPECT_EQ(reader.loadFile(String(file("over", ByteReader::kMaxSize + 1).c_str())),
              ByteReader::kTooLarge);
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_EQ(reader.loadFile(String((m_folder + "/absent").c_str())), ByteReader::kMissing);
    EXPECT_EQ(reader.loadFile(String(m_folder.c_str())), ByteReader::kMissing);
}

// Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
// blocking open would hang the test.
TEST_F(ByteReaderFileTest, AFifoCountsAsMissingWithoutBlocking) {
    const std::string path = m_folder + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ByteReader reader;
    EXPECT_EQ(reader.loadFile(String(path.c_str())), ByteReader::kMissing);
}

TEST(ByteReaderTest, LoadsWholeStreamsFromTheStartUpToTheCap) {
    struct Case {
        const char* name;
        size_t size;
        bool seekable;
        ByteReader::LoadResult result;
    };
    const Case cases[] = {
        {"empty", 0, true, ByteReader::kLoaded},
        {"small", 10, true, ByteReader::kLoaded},
        {"past a read block", 5000, true, ByteReader::kLoaded},
        {"unseekable", 5000, false, ByteReader::kLoaded},
        {"at the cap", ByteReader::kMaxSize, true, ByteReader::kLoaded},
        {"unseekable at the cap", ByteReader::kMaxSize, false, ByteReader::kLoaded},
        {"over the cap", ByteReader::kMaxSize + 1, true, ByteReader::kTooLarge},
        {"unseekable over the cap", ByteReader::kMaxSize + 1, false, ByteReader::kTooLarge},
    };
    for (const Case& c : cases) {
        Bytes bytes(c.size);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Neighbouring bytes differ (0, 31, 62, ...), so data read from a shifted position
            // does not compare equal.
            bytes[i] = static_cast<uint8_t>(i * 31);
        }
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        // A stream part-way through is read from its start.
        if (c.seekable) {
            stream->seek(static_cast<int32_t>(c.size / 2), AssetIO::kSeekSet);
        }
        stream->setSeekable(c.seekable);
        // Starts with old bytes and a moved cursor, so the checks below prove that loading resets
        // both, also when the stream is too large and the reader ends up empty.
        ByteReader reader(Bytes{1, 2, 3});
        reader.skip(1);
        EXPECT_EQ(reader.loadStream(stream.get()), c.result) << c.name;
        EXPECT_EQ(reader.offset(), 0u) << c.name;
        EXPECT_EQ(reader.bytes(), c.result == ByteReader::kLoaded ? bytes : Bytes()) << c.name;
        // loadStream leaves the stream open; closing it stays with the caller.
        EXPECT_FALSE(stream->isClosed()) << c.name;
    }
    // One that cannot seek is read from where it is.
    const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO("abcdef"));
    // The position is moved while the stream can still seek; loading then starts at 'c'.
    stream->seek(2, AssetIO::kSeekSet);
    stream->setSeekable(false);
    ByteReader reader;
    EXPECT_EQ(reader.loadStream(stream.get()), ByteReader::kLoaded);
    EXPECT_EQ(reader.bytes(), (Bytes{'c', 'd', 'e', 'f'}));
}

// Unlike an oversized file or stream, which is refused and leaves nothing, oversized memory keeps
// its first kMaxSize bytes and reports the loss through truncated().
TEST(ByteReaderTest, DataBeyondTheCapIsCut) {
    const Bytes big(ByteReader::kMaxSize + 3, 1);
    const ByteReader reader(big);
    EXPECT_TRUE(reader.truncated());
    EXPECT_EQ(reader.size(), ByteReader::kMaxSize);
}

} // namespace
