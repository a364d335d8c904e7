/*
 * Appends every value to the end of one growing buffer; integers, fixed-point numbers and string
 * lengths all pass through writeUInt32, which sets their byte order.
 */
#include "core/ByteWriter.h"

#include "core/BinaryIO.h"

#include <cstring>

void ByteWriter::writeByte(uint8_t value) {
    m_bytes.push_back(value);
}

void ByteWriter::writeUInt32(uint32_t value) {
    // Low byte first: 0x01020304 is stored as 04 03 02 01.
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
    m_bytes.push_back(static_cast<uint8_t>(value >> 16));
    m_bytes.push_back(static_cast<uint8_t>(value >> 24));
}

void ByteWriter::writeInt32(int32_t value) {
    writeUInt32(static_cast<uint32_t>(value));
}

void ByteWriter::writeFixed(float value) {
    // For example, 1.5 becomes 384, stored as 80 01 00 00.
    writeInt32(toFixed(value));
}

void ByteWriter::writeString(const String& text) {
    writeUInt32(text.length());
    writeBytes(text.c_str(), text.length());
}

void ByteWriter::writeBytes(const void* data, size_t count) {
    // With count 0 data is never touched, so it may be null.
    if (count == 0) {
        return;
    }
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void ByteWriter::writeMagic(const char* magic) {
    writeBytes(magic, std::strlen(magic));
}
