/*
 * Gives one package member the look of a file of its own over a FILE shared with other streams.
 * Each stream keeps its own absolute position, and the shared file's position is set afresh inside
 * every read. Seeking therefore touches only this object and needs no lock.
 */
#include "assets/PackageAssetIO.h"

#include "core/Semaphore.h"

PackageAssetIO::PackageAssetIO(FILE* file, Semaphore* lock, int32_t offset, int32_t size)
    : m_file(file), m_lock(lock), m_start(offset), m_end(offset + size), m_position(offset) {}

PackageAssetIO::~PackageAssetIO() {
    m_closed = true;
}

int32_t PackageAssetIO::seek(int32_t offset, int32_t whence) {
    // 64 bits, so that a far seek clamps instead of wrapping round.
    int64_t target = m_position;
    switch (whence) {
    case 0:
        target = int64_t(m_start) + offset;
        break;
    case 1:
        target = int64_t(m_position) + offset;
        break;
    case 2:
        target = int64_t(m_end) + offset;
        break;
    default:
        break;
    }
    // For a member at 100 to 150, seeking to -10 from the start lands on 100 and to +5 from the
    // end on 150.
    if (target < m_start) {
        target = m_start;
    }
    if (target > m_end) {
        target = m_end;
    }
    m_position = int32_t(target);
    return 0;
}

size_t PackageAssetIO::read(void* buffer, size_t size, size_t count) {
    if (size == 0 || count == 0) {
        return 0;
    }
    // With 10 bytes left and items of 4, at most 2 items are read and the last 2 bytes stay
    // unread.
    const uint64_t left = m_end > m_position ? uint64_t(m_end - m_position) : 0;
    // size * count may not fit in 64 bits either; compare by division.
    if (count > left / size) {
        count = size_t(left / size);
    }
    if (count == 0) {
        return 0;
    }
    m_lock->wait();
    size_t got = 0;
    if (std::fseek(m_file, m_position, SEEK_SET) == 0) {
        got = std::fread(buffer, size, count, m_file);
    }
    m_lock->post();
    m_position += int32_t(size * got);
    return got;
}

int32_t PackageAssetIO::close() {
    m_closed = true;
    return 0;
}

int32_t PackageAssetIO::tell() {
    return m_position - m_start;
}
