#include "core/BinaryIO.h"

#include "core/AssetIO.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Reading a length the source cannot hold in pieces of this size keeps a
// damaged length from allocating more than it actually finds.
const size_t kChunk = 65536;

uint32_t decode(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void encode(uint32_t value, uint8_t* b) {
    b[0] = static_cast<uint8_t>(value);
    b[1] = static_cast<uint8_t>(value >> 8);
    b[2] = static_cast<uint8_t>(value >> 16);
    b[3] = static_cast<uint8_t>(value >> 24);
}

// The byte source seen the same way for a FILE and an AssetIO.
class Source {
public:
    virtual ~Source() {}
    virtual size_t read(void* buffer, size_t size, size_t count) = 0;
    // Bytes from the position to the end, or -1 when it cannot be told.
    virtual long long bytesLeft() = 0;
};

class FileSource : public Source {
public:
    explicit FileSource(FILE* file) : m_file(file) {}
    size_t read(void* buffer, size_t size, size_t count) override {
        return std::fread(buffer, size, count, m_file);
    }
    long long bytesLeft() override {
        const long position = std::ftell(m_file);
        if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0) {
            return -1;
        }
        const long end = std::ftell(m_file);
        if (std::fseek(m_file, position, SEEK_SET) != 0 || end < position) {
            return -1;
        }
        return end - position;
    }

private:
    FILE* m_file;
};

class StreamSource : public Source {
public:
    explicit StreamSource(AssetIO* io) : m_io(io) {}
    size_t read(void* buffer, size_t size, size_t count) override {
        return m_io->read(buffer, size, count);
    }
    long long bytesLeft() override {
        const int32_t position = m_io->tell();
        if (position < 0 || m_io->seek(0, AssetIO::kSeekEnd) != 0) {
            return -1;
        }
        const int32_t end = m_io->tell();
        if (m_io->seek(position, AssetIO::kSeekSet) != 0 || end < position) {
            return -1;
        }
        return static_cast<long long>(end) - position;
    }

private:
    AssetIO* m_io;
};

uint32_t readWord(Source& source, bool& failed) {
    uint8_t bytes[4];
    if (source.read(bytes, 4, 1) != 1) {
        failed = true;
        return 0;
    }
    return decode(bytes);
}

String readText(Source& source, bool& failed) {
    bool shortRead = false;
    const uint32_t n = readWord(source, shortRead);
    if (shortRead) {
        failed = true;
        return String();
    }
    if (n == 0) {
        return String();
    }
    std::vector<char> buffer;
    const long long left = source.bytesLeft();
    if (left >= 0) {
        if (static_cast<long long>(n) > left) {
            failed = true;
            return String();
        }
        buffer.resize(n);
        if (source.read(buffer.data(), n, 1) != 1) {
            failed = true;
            return String();
        }
    } else {
        // A source without an end (a pipe): grow with what actually arrives.
        size_t got = 0;
        while (got < n) {
            const size_t want = n - got < kChunk ? n - got : kChunk;
            buffer.resize(got + want);
            const size_t read = source.read(buffer.data() + got, 1, want);
            got += read;
            if (read != want) {
                failed = true;
                return String();
            }
        }
    }
    const void* const nul = std::memchr(buffer.data(), 0, n);
    const size_t length = nul != nullptr ? static_cast<const char*>(nul) - buffer.data() : n;
    if (length == 0) {
        return String();
    }
    return String(buffer.data(), static_cast<uint32_t>(length));
}

bool writeWord(FILE* file, uint32_t value) {
    uint8_t bytes[4];
    encode(value, bytes);
    return std::fwrite(bytes, 4, 1, file) == 1;
}

} // namespace

int32_t toFixed(float value) {
    const float scaled = value * 256.0f;
    if (std::isnan(scaled)) {
        return 0;
    }
    // 2^31 is exact as a float; anything at or beyond it cannot be stored.
    if (scaled >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (scaled <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(scaled);
}

float fromFixed(int32_t fixed) {
    return static_cast<float>(fixed) * 0.00390625f;
}

int32_t readInt32(FILE* file, bool& failed) {
    FileSource source(file);
    return static_cast<int32_t>(readWord(source, failed));
}

uint32_t readUInt32(FILE* file, bool& failed) {
    FileSource source(file);
    return readWord(source, failed);
}

int32_t readInt32(AssetIO* io, bool& failed) {
    StreamSource source(io);
    return static_cast<int32_t>(readWord(source, failed));
}

uint32_t readUInt32(AssetIO* io, bool& failed) {
    StreamSource source(io);
    return readWord(source, failed);
}

float readFixed(FILE* file, bool& failed) {
    return fromFixed(readInt32(file, failed));
}

float readFixed(AssetIO* io, bool& failed) {
    return fromFixed(readInt32(io, failed));
}

String readString(FILE* file, bool& failed) {
    FileSource source(file);
    return readText(source, failed);
}

String readString(AssetIO* io, bool& failed) {
    StreamSource source(io);
    return readText(source, failed);
}

int32_t readInt32(FILE* file) {
    bool failed = false;
    return readInt32(file, failed);
}

uint32_t readUInt32(FILE* file) {
    bool failed = false;
    return readUInt32(file, failed);
}

int32_t readInt32(AssetIO* io) {
    bool failed = false;
    return readInt32(io, failed);
}

uint32_t readUInt32(AssetIO* io) {
    bool failed = false;
    return readUInt32(io, failed);
}

float readFixed(FILE* file) {
    bool failed = false;
    return readFixed(file, failed);
}

float readFixed(AssetIO* io) {
    bool failed = false;
    return readFixed(io, failed);
}

String readString(FILE* file) {
    bool failed = false;
    return readString(file, failed);
}

String readString(AssetIO* io) {
    bool failed = false;
    return readString(io, failed);
}

bool writeInt32(FILE* file, int32_t value) {
    return writeWord(file, static_cast<uint32_t>(value));
}

bool writeUInt32(FILE* file, uint32_t value) {
    return writeWord(file, value);
}

bool writeFixed(FILE* file, float value) {
    return writeInt32(file, toFixed(value));
}

bool writeString(FILE* file, const String& text) {
    if (!writeWord(file, text.length())) {
        return false;
    }
    if (text.length() == 0) {
        return true;
    }
    return std::fwrite(text.c_str(), text.length(), 1, file) == 1;
}
