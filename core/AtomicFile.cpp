#include "core/AtomicFile.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// After the rename the directory entry itself must reach the disk, or a
// crash could bring back the old name. Best effort: the data is already safe
// under one of the two names.
void syncFolderOf(const String& path) {
    const int slash = path.lastIndexOf('/');
    const String folder = slash < 0    ? String(".")
                          : slash == 0 ? String("/")
                                       : path.substring(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const String& path, const void* data, size_t size) {
    if (path.length() == 0) {
        return false;
    }
    const String temporary = path + ".tmp";
    FILE* const file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, size, 1, file) == 1;
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) {
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool writeFileAtomically(const String& path, const std::vector<uint8_t>& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}
