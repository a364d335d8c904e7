#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kLockName = ".lock";

// The lock file, made when missing; -1 with errno set when there is none to be had. A file
// the player made read-only still locks: flock needs no write access.
int openLockFile(const String& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
        return -1;
    }
    const int flags = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | flags);
    }
    if (fd < 0) {
        return -1;
    }
    // Something else may have taken the name between the look and the open.
    if (::fstat(fd, &info) != 0) {
        const int reason = errno;
        ::close(fd);
        errno = reason;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    return fd;
}

} // namespace

FolderLock::FolderLock(const String& folder) {
    if (folder.length() == 0) {
        m_error = ENOENT;
        return;
    }
    m_path = folder + kLockName;
    errno = 0;
    m_fd = openLockFile(m_path);
    if (m_fd < 0) {
        m_error = errno != 0 ? errno : EIO;
        return;
    }
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_outcome = Outcome::Held;
        return;
    }
    const int reason = errno;
    ::close(m_fd);
    m_fd = -1;
    if (reason == EWOULDBLOCK) {
        m_outcome = Outcome::Taken;
        return;
    }
    m_error = reason;
}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    if (m_fd < 0) {
        return;
    }
    // Closing the last descriptor of the open file lets the lock go.
    ::close(m_fd);
    m_fd = -1;
}
