#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularFile(const String& path, uint64_t maxBytes, bool* tooLong, uint64_t* size) {
    if (tooLong != nullptr) {
        *tooLong = false;
    }
    // Non-blocking, so that a FIFO in the file's place neither holds the open nor a read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return -1;
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        if (tooLong != nullptr) {
            *tooLong = true;
        }
        return -1;
    }
    if (size != nullptr) {
        *size = static_cast<uint64_t>(info.st_size);
    }
    return fd;
}
