/*
 * Serves reads out of a byte vector through one position that seek sets, read advances and tell
 * reports. Closing only sets a flag: the bytes stay held, but seek and tell then answer -1 and
 * read 0.
 */
#include "tests/support/MemoryAssetIO.h"

#include <cstdint>
#include <cstring>
#include <utility>

MemoryAssetIO::MemoryAssetIO(std::vector<uint8_t> bytes)
    : m_bytes(std::move(bytes)), m_position(0), m_seekable(true), m_closed(false), m_readCalls(0),
      m_largestRequest(0) {}

MemoryAssetIO::MemoryAssetIO(const std::string& bytes)
    : MemoryAssetIO(std::vector<uint8_t>(bytes.begin(), bytes.end())) {}

int32_t MemoryAssetIO::seek(int32_t offset, int32_t whence) {
    if (!m_seekable || m_closed) {
        return -1;
    }
    long long base = 0;
    if (whence == kSeekCur) {
        base = static_cast<long long>(m_position);
    } else if (whence == kSeekEnd) {
        base = static_cast<long long>(m_bytes.size());
    } else if (whence != kSeekSet) {
        return -1;
    }
    // Summed as long long, so a large offset from a far position cannot overflow int32_t before
    // the sign is tested.
    const long long target = base + offset;
    if (target < 0) {
        return -1;
    }
    m_position = static_cast<size_t>(target);
    return 0;
}

size_t MemoryAssetIO::read(void* buffer, size_t size, size_t count) {
    ++m_readCalls;
    if (size == 0 || count == 0) {
        return 0;
    }
    // Capped where size * count would wrap, so a huge request is not recorded as a small one.
    const size_t request = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    if (request > m_largestRequest) {
        m_largestRequest = request;
    }
    if (m_closed || m_position >= m_bytes.size()) {
        return 0;
    }
    const size_t left = m_bytes.size() - m_position;
    const size_t copied = request < left ? request : left;
    std::memcpy(buffer, m_bytes.data() + m_position, copied);
    m_position += copied;
    // With 10 bytes left, 3 items of 4 copy all 10 and return 2.
    return copied / size;
}

int32_t MemoryAssetIO::close() {
    m_closed = true;
    return 0;
}

int32_t MemoryAssetIO::tell() {
    if (!m_seekable || m_closed) {
        return -1;
    }
    return static_cast<int32_t>(m_position);
}
