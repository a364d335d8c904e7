#include "core/BinaryIO.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/RefPtr.h"
#include "tests/support/MemoryAssetIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

// The same bytes read through each of the three ways the game reads them.
class Reader {
public:
    virtual ~Reader() {}
    virtual int32_t int32(bool& failed) = 0;
    virtual uint32_t uint32(bool& failed) = 0;
    virtual float fixed(bool& failed) = 0;
    virtual String string(bool& failed) = 0;
    virtual long consumed() = 0;
};

class FileReader : public Reader {
public:
    explicit FileReader(const Bytes& bytes) : m_file(std::tmpfile()) {
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), bytes.size(), 1, m_file);
        }
        std::rewind(m_file);
    }
    ~FileReader() override { std::fclose(m_file); }
    int32_t int32(bool& failed) override { return readInt32(m_file, failed); }
    uint32_t uint32(bool& failed) override { return readUInt32(m_file, failed); }
    float fixed(bool& failed) override { return readFixed(m_file, failed); }
    String string(bool& failed) override { return readString(m_file, failed); }
    long consumed() override { return std::ftell(m_file); }

private:
    FILE* m_file;
};

class StreamReader : public Reader {
public:
    StreamReader(const Bytes& bytes, bool seekable)
        : m_io(RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes))), m_bytes(bytes.size()) {
        m_io->setSeekable(seekable);
    }
    int32_t int32(bool& failed) override { return readInt32(m_io.get(), failed); }
    uint32_t uint32(bool& failed) override { return readUInt32(m_io.get(), failed); }
    float fixed(bool& failed) override { return readFixed(m_io.get(), failed); }
    String string(bool& failed) override { return readString(m_io.get(), failed); }
    long consumed() override {
        // Read the rest to see where the cursor stood, also when not seekable.
        uint8_t rest[64];
        const size_t left = m_io->read(rest, 1, sizeof rest);
        return static_cast<long>(m_bytes - left);
    }
    size_t largestRequest() const { return m_io->largestRequest(); }

private:
    RefPtr<MemoryAssetIO> m_io;
    size_t m_bytes;
};

class CursorReader : public Reader {
public:
    explicit CursorReader(const Bytes& bytes) : m_reader(bytes) {}
    int32_t int32(bool& failed) override {
        int32_t v = 0;
        failed = !m_reader.readInt32(v) || failed;
        return v;
    }
    uint32_t uint32(bool& failed) override {
        uint32_t v = 0;
        failed = !m_reader.readUInt32(v) || failed;
        return v;
    }
    float fixed(bool& failed) override {
        float v = 0;
        failed = !m_reader.readFixed(v) || failed;
        return v;
    }
    String string(bool& failed) override {
        String v("stale");
        failed = !m_reader.readString(v) || failed;
        return v;
    }
    long consumed() override { return static_cast<long>(m_reader.offset()); }

private:
    ByteReader m_reader;
};

const char* const kKinds[] = {"FILE", "AssetIO", "AssetIO without seek", "ByteReader"};

std::unique_ptr<Reader> makeReader(int kind, const Bytes& bytes) {
    switch (kind) {
    case 0:
        return std::unique_ptr<Reader>(new FileReader(bytes));
    case 1:
        return std::unique_ptr<Reader>(new StreamReader(bytes, true));
    case 2:
        return std::unique_ptr<Reader>(new StreamReader(bytes, false));
    default:
        return std::unique_ptr<Reader>(new CursorReader(bytes));
    }
}

// Everything written through the FILE helpers, as bytes.
template <class Write> Bytes written(Write write) {
    FILE* file = std::tmpfile();
    EXPECT_TRUE(write(file));
    Bytes bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    if (!bytes.empty()) {
        EXPECT_EQ(std::fread(bytes.data(), bytes.size(), 1, file), 1u);
    }
    std::fclose(file);
    return bytes;
}

TEST(BinaryIOTest, WritersProduceTheFileEncodings) {
    EXPECT_EQ(written([](FILE* f) { return writeInt32(f, -1); }), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(written([](FILE* f) { return writeUInt32(f, 0x01020304u); }), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(written([](FILE* f) { return writeString(f, String()); }), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(written([](FILE* f) { return writeString(f, String("abc")); }),
              (Bytes{3, 0, 0, 0, 'a', 'b', 'c'}));

    struct FixedCase {
        float value;
        int32_t stored;
    };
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
        const Bytes bytes = written([&](FILE* f) { return writeFixed(f, c.value); });
        ByteWriter writer;
        writer.writeFixed(c.value);
        EXPECT_EQ(bytes, writer.bytes()) << c.value;
        ByteReader reader(bytes);
        int32_t stored = 0;
        ASSERT_TRUE(reader.readInt32(stored));
        EXPECT_EQ(stored, c.stored) << c.value;
    }
    EXPECT_EQ(written([](FILE* f) { return writeFixed(f, 1.5f); }),
              (Bytes{0x80, 0x01, 0x00, 0x00}));
}

TEST(BinaryIOTest, ByteWriterMatchesTheFileWriters) {
    ByteWriter writer;
    writer.writeMagic("BPR0");
    writer.writeInt32(-2);
    writer.writeUInt32(7u);
    writer.writeString(String("name"));
    writer.writeByte(0xAB);
    const Bytes expected = written([](FILE* f) {
        return std::fwrite("BPR0", 4, 1, f) == 1 && writeInt32(f, -2) && writeUInt32(f, 7u) &&
               writeString(f, String("name")) && std::fputc(0xAB, f) == 0xAB;
    });
    EXPECT_EQ(writer.bytes(), expected);
}

TEST(BinaryIOTest, ReadersDecodeTheSameVectorsEverywhere) {
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kKinds[kind]);
        bool failed = false;
        {
            auto r = makeReader(kind, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
            EXPECT_EQ(r->uint32(failed), 4294967295u);
            EXPECT_EQ(r->int32(failed), -1);
        }
        {
            auto r = makeReader(kind, Bytes{0x80, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
            EXPECT_EQ(r->fixed(failed), 1.5f);
            EXPECT_EQ(r->fixed(failed), -0.00390625f);
        }
        {
            // A stored NUL cuts the String, and all its bytes are consumed.
            auto r = makeReader(kind, Bytes{3, 0, 0, 0, 'a', 0, 'c', 9, 0, 0, 0});
            const String s = r->string(failed);
            EXPECT_EQ(s.length(), 1u);
            EXPECT_STREQ(s.c_str(), "a");
            EXPECT_EQ(r->int32(failed), 9);
        }
        {
            auto r = makeReader(kind, Bytes{0, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'});
            EXPECT_EQ(r->string(failed), String());
            EXPECT_EQ(r->string(failed), String("hi"));
            EXPECT_EQ(r->consumed(), 10);
        }
        EXPECT_FALSE(failed);
    }
}

TEST(BinaryIOTest, ImpossibleLengthsAndShortReadsFailCleanly) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"length 0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}},
        {"length one past the bytes left", {4, 0, 0, 0, 'a', 'b', 'c'}},
        {"length alone", {0x00, 0x00, 0x00, 0x80}},
        {"cut length", {3, 0}},
        {"nothing", {}},
    };
    for (int kind = 0; kind < 4; ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kKinds[kind]) + ": " + c.what);
            auto r = makeReader(kind, c.bytes);
            bool failed = false;
            EXPECT_EQ(r->string(failed), String());
            EXPECT_TRUE(failed);
            // The flag is sticky: a later good read does not clear it.
            r->int32(failed);
            EXPECT_TRUE(failed);
        }
    }
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kKinds[kind]);
        auto r = makeReader(kind, Bytes{1, 2});
        bool failed = false;
        EXPECT_EQ(r->int32(failed), 0);
        EXPECT_TRUE(failed);
    }
}

TEST(BinaryIOTest, ImpossibleLengthAllocatesNothingFromAStream) {
    // Over a stream that cannot tell its end, the string is read in pieces,
    // so a damaged length never asks for (or allocates) 4 GiB.
    const Bytes bytes{0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'};
    StreamReader reader(bytes, false);
    bool failed = false;
    EXPECT_EQ(reader.string(failed), String());
    EXPECT_TRUE(failed);
    EXPECT_LE(reader.largestRequest(), 65536u);

    StreamReader seekable(bytes, true);
    EXPECT_EQ(seekable.string(failed), String());
    EXPECT_LE(seekable.largestRequest(), 4u);
}

TEST(BinaryIOTest, PlainFormsReportNothingButStaySafe) {
    RefPtr<MemoryAssetIO> io =
        RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 1}));
    EXPECT_EQ(readString(io.get()), String());
    EXPECT_EQ(readInt32(io.get()), 0);
}

TEST(ByteReaderTest, FailedReadsConsumeNothingAndStick) {
    ByteReader reader(Bytes{'B', 'H', 'S', '0', 7, 0, 0, 0, 0xEE, 5, 0});
    EXPECT_FALSE(reader.expectMagic("BHSX", 4));
    EXPECT_EQ(reader.offset(), 0u);
    EXPECT_TRUE(reader.failed());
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
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(reader.offset(), 9u);
    EXPECT_TRUE(reader.failed());
    // Sticky: even a byte that is there is no longer read.
    EXPECT_FALSE(reader.readByte(flag));
    EXPECT_EQ(reader.offset(), 9u);
}

TEST(ByteReaderTest, AShortStringLeavesTheCursorBeforeItsLength) {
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

class ByteReaderFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bloop-bytereader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        for (const std::string& f : m_files) {
            unlink(f.c_str());
        }
        rmdir(m_folder.c_str());
    }
    std::string file(const char* name, size_t size) {
        const std::string path = m_folder + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        Bytes bytes(size, 0x5A);
        if (size > 0) {
            std::fwrite(bytes.data(), size, 1, f);
        }
        std::fclose(f);
        m_files.push_back(path);
        return path;
    }
    std::string m_folder;
    std::vector<std::string> m_files;
};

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

TEST_F(ByteReaderFileTest, AFifoCountsAsMissingWithoutBlocking) {
    const std::string path = m_folder + "/fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    m_files.push_back(path);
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
            bytes[i] = static_cast<uint8_t>(i * 31);
        }
        const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO(bytes));
        // A stream part-way through is read from its start.
        if (c.seekable) {
            stream->seek(static_cast<int32_t>(c.size / 2), AssetIO::kSeekSet);
        }
        stream->setSeekable(c.seekable);
        ByteReader reader(Bytes{1, 2, 3});
        reader.skip(1);
        EXPECT_EQ(reader.loadStream(stream.get()), c.result) << c.name;
        EXPECT_EQ(reader.offset(), 0u) << c.name;
        EXPECT_EQ(reader.bytes(), c.result == ByteReader::kLoaded ? bytes : Bytes()) << c.name;
        EXPECT_FALSE(stream->isClosed()) << c.name;
    }
    // One that cannot seek is read from where it is.
    const RefPtr<MemoryAssetIO> stream = RefPtr<MemoryAssetIO>::adopt(new MemoryAssetIO("abcdef"));
    stream->seek(2, AssetIO::kSeekSet);
    stream->setSeekable(false);
    ByteReader reader;
    EXPECT_EQ(reader.loadStream(stream.get()), ByteReader::kLoaded);
    EXPECT_EQ(reader.bytes(), (Bytes{'c', 'd', 'e', 'f'}));
}

TEST(ByteReaderTest, DataBeyondTheCapIsCut) {
    const Bytes big(ByteReader::kMaxSize + 3, 1);
    const ByteReader reader(big);
    EXPECT_TRUE(reader.truncated());
    EXPECT_EQ(reader.size(), ByteReader::kMaxSize);
}

} // namespace
