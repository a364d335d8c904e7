#include "core/ByteReader.h"

#include "core/AssetIO.h"
#include "core/BinaryIO.h"
#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

ByteReader::ByteReader() : m_offset(0), m_failed(false), m_truncated(false) {}

ByteReader::ByteReader(const void* data, size_t size)
    : m_offset(0), m_failed(false), m_truncated(size > kMaxSize) {
    const size_t kept = m_truncated ? kMaxSize : size;
    if (kept > 0) {
        const uint8_t* const bytes = static_cast<const uint8_t*>(data);
        m_bytes.assign(bytes, bytes + kept);
    }
}

ByteReader::ByteReader(const std::vector<uint8_t>& bytes)
    : ByteReader(bytes.data(), bytes.size()) {}

ByteReader::LoadResult ByteReader::loadFile(const String& path) {
    m_bytes.clear();
    m_truncated = false;
    rewind();
    // A FIFO or a device in the file's place must neither block nor stream for ever.
    bool tooLong = false;
    uint64_t told = 0;
    const int fd = openRegularFile(path, kMaxSize, &tooLong, &told);
    if (fd < 0) {
        return tooLong ? kTooLarge : kMissing;
    }
    // Room for the size the file has now and one byte more, which tells a
    // file at the cap from a longer one; a file that grows while it is read
    // gets more room, up to one byte past the cap.
    std::vector<uint8_t> bytes(static_cast<size_t>(told < kMaxSize ? told : kMaxSize) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > kMaxSize) {
                break;
            }
            bytes.resize(got * 2 < kMaxSize + 1 ? got * 2 : kMaxSize + 1);
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return kReadError;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > kMaxSize) {
        return kTooLarge;
    }
    bytes.resize(got);
    if (bytes.capacity() - got > 4096) {
        bytes.shrink_to_fit();
    }
    m_bytes.swap(bytes);
    return kLoaded;
}

ByteReader::LoadResult ByteReader::loadStream(AssetIO* stream) {
    m_bytes.clear();
    m_truncated = false;
    rewind();
    // The size, where the stream tells it, spares the growth of the buffer;
    // the reads below decide.
    size_t expected = 0;
    if (stream->seek(0, AssetIO::kSeekEnd) == 0) {
        const int32_t end = stream->tell();
        expected = end > 0 ? static_cast<size_t>(end) : 0;
    }
    stream->seek(0, AssetIO::kSeekSet);
    std::vector<uint8_t> bytes;
    bytes.reserve((expected < kMaxSize ? expected : kMaxSize) + 1);
    size_t got = 0;
    for (;;) {
        // One byte more than the cap tells a stream at the cap from a longer one.
        const size_t wanted = expected > got ? expected - got + 1 : 4096;
        const size_t room = kMaxSize + 1 - got;
        bytes.resize(got + (wanted < room ? wanted : room));
        const size_t n = stream->read(bytes.data() + got, 1, bytes.size() - got);
        got += n;
        if (n == 0 || got > kMaxSize) {
            break;
        }
    }
    if (got > kMaxSize) {
        return kTooLarge;
    }
    bytes.resize(got);
    // A stream that told its size is held without a second copy.
    if (bytes.capacity() - got > 4096) {
        bytes.shrink_to_fit();
    }
    m_bytes.swap(bytes);
    return kLoaded;
}

void ByteReader::rewind() {
    m_offset = 0;
    m_failed = false;
}

bool ByteReader::take(size_t count) {
    if (m_failed || count > remaining()) {
        m_failed = true;
        return false;
    }
    return true;
}

bool ByteReader::readByte(uint8_t& value) {
    value = 0;
    if (!take(1)) {
        return false;
    }
    value = m_bytes[m_offset++];
    return true;
}

bool ByteReader::readUInt32(uint32_t& value) {
    value = 0;
    if (!take(4)) {
        return false;
    }
    const uint8_t* const b = m_bytes.data() + m_offset;
    value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
            (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    m_offset += 4;
    return true;
}

bool ByteReader::readInt32(int32_t& value) {
    uint32_t word = 0;
    const bool ok = readUInt32(word);
    value = static_cast<int32_t>(word);
    return ok;
}

bool ByteReader::readFixed(float& value) {
    int32_t fixed = 0;
    const bool ok = readInt32(fixed);
    value = ok ? fromFixed(fixed) : 0.0f;
    return ok;
}

bool ByteReader::readString(String& value) {
    return readString(value, UINT32_MAX);
}

bool ByteReader::readString(String& value, uint32_t maxLength) {
    value = String();
    const size_t start = m_offset;
    uint32_t n = 0;
    if (!readUInt32(n)) {
        return false;
    }
    if (n > maxLength) {
        m_failed = true;
    }
    if (!take(n)) {
        // The length is consumed with the string or not at all.
        m_offset = start;
        return false;
    }
    const char* const text = reinterpret_cast<const char*>(m_bytes.data() + m_offset);
    const void* const nul = std::memchr(text, 0, n);
    const size_t length = nul != nullptr ? static_cast<const char*>(nul) - text : n;
    if (length > 0) {
        value = String(text, static_cast<uint32_t>(length));
    }
    m_offset += n;
    return true;
}

bool ByteReader::readBytes(void* buffer, size_t count) {
    if (!take(count)) {
        if (count > 0) {
            std::memset(buffer, 0, count);
        }
        return false;
    }
    if (count > 0) {
        std::memcpy(buffer, m_bytes.data() + m_offset, count);
    }
    m_offset += count;
    return true;
}

bool ByteReader::skip(size_t count) {
    if (!take(count)) {
        return false;
    }
    m_offset += count;
    return true;
}

bool ByteReader::expectMagic(const char* magic, size_t count) {
    if (!take(count)) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (m_bytes[m_offset + i] != static_cast<uint8_t>(magic[i])) {
            m_failed = true;
            return false;
        }
    }
    m_offset += count;
    return true;
}
