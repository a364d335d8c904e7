#pragma once

// A bounds-checked cursor over the whole of a small file (a per-user file, a
// puzzle set), for parsers that must survive any damage. It holds its own copy
// of at most kMaxSize bytes. Values are assembled byte by byte,
// little-endian, so nothing needs to be aligned.
//
// Every read either takes all the bytes it needs or fails: it then consumes
// nothing, gives 0 (or the empty String), and sets a sticky failure flag, so
// every later read fails too and offset() tells where the data ran out.
// String lengths are checked against the bytes left before anything is
// allocated.

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AssetIO;

class ByteReader {
public:
    // 4 MiB: far above any file the game writes, low enough that a damaged
    // or hostile file cannot exhaust memory.
    static constexpr size_t kMaxSize = 4u * 1024u * 1024u;

    enum LoadResult {
        kLoaded,
        // Absent, unreadable, or not a regular file (a FIFO would block).
        kMissing,
        // Longer than kMaxSize; the reader then holds nothing.
        kTooLarge,
        // A read error part-way.
        kReadError
    };

    // An empty reader; every read fails.
    ByteReader();
    // Copies size bytes (at most kMaxSize; the rest is dropped and the
    // reader counts as truncated()).
    ByteReader(const void* data, size_t size);
    explicit ByteReader(const std::vector<uint8_t>& bytes);

    // Replaces the contents with the whole file at path and rewinds.
    LoadResult loadFile(const String& path);
    // The same for a stream, read from its start (from where it is, when it
    // cannot seek) to its end. The stream stays open; its position is left
    // at the end. A read that gives nothing is the end, so the result is
    // kLoaded or kTooLarge.
    LoadResult loadStream(AssetIO* stream);

    bool readByte(uint8_t& value);
    bool readInt32(int32_t& value);
    bool readUInt32(uint32_t& value);
    // A 24.8 fixed-point number as a float (value / 256).
    bool readFixed(float& value);
    // A 32-bit length n, then n bytes. As with the file helpers, the String
    // ends at the first stored NUL; all n bytes are consumed.
    bool readString(String& value);
    // The same, failing like a short file when n is above maxLength: a
    // length no writer of the game produces is damage, caught before
    // anything is allocated for it.
    bool readString(String& value, uint32_t maxLength);
    bool readBytes(void* buffer, size_t count);
    bool skip(size_t count);
    // Compares the next count bytes with magic, one by one; consumes them
    // only when all match. A mismatch or a short file fails.
    bool expectMagic(const char* magic, size_t count);

    // Whether a read has failed since construction, load or rewind.
    bool failed() const { return m_failed; }
    // Bytes consumed so far.
    size_t offset() const { return m_offset; }
    size_t size() const { return m_bytes.size(); }
    size_t remaining() const { return m_bytes.size() - m_offset; }
    bool atEnd() const { return m_offset == m_bytes.size(); }
    // Whether the data given to the constructor was cut at kMaxSize.
    bool truncated() const { return m_truncated; }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    // Back to offset 0 with the failure flag cleared.
    void rewind();

private:
    // True when count more bytes exist; otherwise marks the failure.
    bool take(size_t count);

    std::vector<uint8_t> m_bytes;
    size_t m_offset;
    bool m_failed;
    bool m_truncated;
};
