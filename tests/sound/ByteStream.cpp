/*
 * Serves a byte vector as a seekable stream, clamping the position to the data and counting reads
 * and closes in statistics shared with the test.
 */
#include "tests/sound/ByteStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

ByteStream::ByteStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

int32_t ByteStream::seek(int32_t offset, int32_t whence) {
    int64_t base = 0;
    if (whence == kSeekCur) {
        base = static_cast<int64_t>(m_position);
    } else if (whence == kSeekEnd) {
        base = static_cast<int64_t>(m_bytes.size());
    }
    // Seeking past either end stops at that end and still returns 0.
    const int64_t target =
        std::clamp<int64_t>(base + offset, 0, static_cast<int64_t>(m_bytes.size()));
    m_position = static_cast<size_t>(target);
    return 0;
}

size_t ByteStream::read(void* buffer, size_t size, size_t count) {
    ++m_stats->reads;
    if (m_closed || size == 0) {
        return 0;
    }
    // Like fread, hands over whole items only: with 10 bytes left and size 4 it returns 2 and
    // leaves the last 2 bytes unread.
    const size_t items = std::min(count, (m_bytes.size() - m_position) / size);
    if (items == 0) {
        return 0;
    }
    std::memcpy(buffer, m_bytes.data() + m_position, items * size);
    m_position += items * size;
    m_stats->furthest = std::max(m_stats->furthest, m_position);
    return items;
}

int32_t ByteStream::close() {
    if (!m_closed) {
        ++m_stats->closes;
        m_closed = true;
    }
    return 0;
}

int32_t ByteStream::tell() {
    return static_cast<int32_t>(m_position);
}
