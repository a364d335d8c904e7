/*
 * Implements the asset stream on a stdio file whose pointer becomes null once closed, after which
 * seek and tell return -1, read returns 0 and a second close returns 0.
 */
#include "assets/FileAssetIO.h"

#include "core/RegularFile.h"

#include <unistd.h>

FileAssetIO* FileAssetIO::openPlayerFile(const String& path) {
    const int fd = openRegularFile(path, kMaxPlayerFileBytes);
    if (fd < 0) {
        return nullptr;
    }
    FILE* const file = ::fdopen(fd, "rb");
    // fdopen takes over the descriptor only on success, so here it still has to be closed
    // directly.
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    return new FileAssetIO(file);
}

FileAssetIO::FileAssetIO(FILE* file) : m_file(file) {}

FileAssetIO::~FileAssetIO() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

int32_t FileAssetIO::seek(int32_t offset, int32_t whence) {
    // The stream's whence values are stdio's: 0 start, 1 current, 2 end.
    return m_file != nullptr ? std::fseek(m_file, offset, whence) : -1;
}

size_t FileAssetIO::read(void* buffer, size_t size, size_t count) {
    return m_file != nullptr ? std::fread(buffer, size, count, m_file) : 0;
}

int32_t FileAssetIO::close() {
    if (m_file == nullptr) {
        return 0;
    }
    const int32_t result = std::fclose(m_file);
    // Cleared so that the destructor does not close the file a second time.
    m_file = nullptr;
    return result;
}

int32_t FileAssetIO::tell() {
    return m_file != nullptr ? int32_t(std::ftell(m_file)) : -1;
}
