#pragma once

// Fills a byte buffer with the encodings of the game's binary files (the
// counterpart of ByteReader), so that a file is serialised in memory and then
// written in one atomic step with writeFileAtomically. Little-endian,
// unaligned, no padding.

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteWriter {
public:
    ByteWriter() {}

    void writeByte(uint8_t value);
    void writeInt32(int32_t value);
    void writeUInt32(uint32_t value);
    // value * 256 truncated toward zero, clamped to int32; NaN gives 0.
    void writeFixed(float value);
    // The 32-bit length, then the bytes without a terminator.
    void writeString(const String& text);
    void writeBytes(const void* data, size_t count);
    // The bytes of magic without its NUL (as in "BPR0").
    void writeMagic(const char* magic);

    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }
    void clear() { m_bytes.clear(); }

private:
    std::vector<uint8_t> m_bytes;
};
