#include "core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// More links in a row than this is a loop.
const int kMostLinks = 32;

String folderOf(const String& path) {
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? String(".") : slash == 0 ? String("/") : path.substring(0, slash);
}

// The file a save must replace: the path itself, or, where the path is a symbolic link, the
// file at the end of its links (each relative one taken from the folder of the link), so that
// a player's link stays a link. Empty when the links go round in a loop or cannot be read.
String followLinks(const String& path) {
    String current = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            errno = length == 0 ? ENOENT : errno;
            return String();
        }
        target[length] = '\0';
        current = target[0] == '/' ? String(target) : folderOf(current) + "/" + target;
    }
    errno = ELOOP;
    return String();
}

// After the rename the directory entry itself must reach the disk, or a
// crash could bring back the old name. Best effort: the data is already safe
// under one of the two names.
void syncFolderOf(const String& path) {
    const String folder = folderOf(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Records the first failure's reason; later steps of the clean-up must not overwrite it.
void noteFailure(int& error) {
    if (error == 0) {
        error = errno != 0 ? errno : EIO;
    }
}

// Tries before a run of names that are all taken counts as a failure (EEXIST).
const int kTemporaryTries = 64;

// Six letters that another writer, here or in another process, is unlikely to draw at the
// same moment; the exclusive create settles the rare clash.
String randomSuffix() {
    static std::atomic<uint64_t> counter{0};
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mixed =
        (static_cast<uint64_t>(::getpid()) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
        (static_cast<uint64_t>(now.tv_sec) << 20) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    // splitmix64's finaliser spreads every input bit over the letters.
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    char suffix[7];
    for (int i = 0; i < 6; ++i) {
        suffix[i] = kLetters[mixed % 62];
        mixed /= 62;
    }
    suffix[6] = '\0';
    return String(suffix);
}

// One write's temporary: made under a name nobody else holds, and removed (on failure) only
// while that name still leads to the file this write made.
class OwnTemporary {
public:
    OwnTemporary() = default;
    OwnTemporary(const OwnTemporary&) = delete;
    OwnTemporary& operator=(const OwnTemporary&) = delete;
    ~OwnTemporary() {
        close();
        if (!m_renamed) {
            remove();
        }
    }

    // Beside path; false with errno set when no name could be had.
    bool create(const String& path) {
        for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
            const String name = path + ".tmp." + randomSuffix();
            // Exclusive and without following a link: whatever stands at the name already
            // (a FIFO that would block the open, a link to a device) is somebody else's.
            const int fd =
                ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST) {
                continue;
            }
            if (fd < 0) {
                return false;
            }
            struct stat info;
            if (::fstat(fd, &info) != 0) {
                const int reason = errno;
                ::close(fd);
                ::unlink(name.c_str());
                errno = reason;
                return false;
            }
            m_name = name;
            m_fd = fd;
            m_device = info.st_dev;
            m_inode = info.st_ino;
            m_made = true;
            return true;
        }
        errno = EEXIST;
        return false;
    }
    int descriptor() const { return m_fd; }
    const String& name() const { return m_name; }
    // False when the close reported a failure (a delayed write error).
    bool close() {
        if (m_fd < 0) {
            return true;
        }
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    // The rename took the name: nothing is left to remove.
    void renamed() { m_renamed = true; }
    void remove() {
        if (!m_made) {
            return;
        }
        m_made = false;
        const int reason = errno;
        struct stat info;
        if (::lstat(m_name.c_str(), &info) == 0 && info.st_dev == m_device &&
            info.st_ino == m_inode) {
            ::unlink(m_name.c_str());
        }
        errno = reason;
    }

private:
    String m_name;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_made = false;
    bool m_renamed = false;
};

// Every byte, through short writes and interrupted calls; false with errno set.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

SaveTarget inspectSaveTarget(const String& linkOrPath) {
    if (linkOrPath.length() == 0) {
        return SaveTarget::Unreachable;
    }
    const String path = followLinks(linkOrPath);
    if (path.length() == 0) {
        return SaveTarget::Unreachable;
    }
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? SaveTarget::Nothing : SaveTarget::Unreachable;
    }
    if (S_ISREG(info.st_mode)) {
        return SaveTarget::RegularFile;
    }
    if (S_ISDIR(info.st_mode)) {
        return SaveTarget::Folder;
    }
    return S_ISFIFO(info.st_mode)                           ? SaveTarget::Fifo
           : S_ISSOCK(info.st_mode)                         ? SaveTarget::Socket
           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? SaveTarget::Device
                                                            : SaveTarget::OtherNode;
}

const char* describeSaveTarget(SaveTarget target) {
    switch (target) {
    case SaveTarget::Nothing:
        return "nothing";
    case SaveTarget::RegularFile:
        return "a file";
    case SaveTarget::Folder:
        return "a folder";
    case SaveTarget::Fifo:
        return "a FIFO";
    case SaveTarget::Socket:
        return "a socket";
    case SaveTarget::Device:
        return "a device";
    case SaveTarget::OtherNode:
        return "something that is not a file";
    case SaveTarget::Unreachable:
        break;
    }
    return "a path that cannot be followed";
}

bool writeFileAtomically(const String& linkOrPath, const void* data, size_t size) {
    if (linkOrPath.length() == 0) {
        errno = ENOENT;
        return false;
    }
    const String path = followLinks(linkOrPath);
    if (path.length() == 0) {
        return false;
    }
    // Only a file, or nothing, is ever replaced: the rename would put a file of ours in the
    // place of a FIFO, a socket or a device node that someone made there on purpose.
    const SaveTarget target = inspectSaveTarget(path);
    if (target == SaveTarget::Folder) {
        errno = EISDIR;
        return false;
    }
    if (target != SaveTarget::Nothing && target != SaveTarget::RegularFile &&
        target != SaveTarget::Unreachable) {
        errno = EEXIST;
        return false;
    }
    errno = 0;
    OwnTemporary temporary;
    if (!temporary.create(path)) {
        return false;
    }
    // A player who made a file private (or shared it) keeps it so; best effort, as a file
    // system without modes (a FAT stick) refuses the change and the bytes matter more.
    struct stat old;
    if (target == SaveTarget::RegularFile && ::stat(path.c_str(), &old) == 0) {
        (void)::fchmod(temporary.descriptor(), old.st_mode & 0777);
    }
    int error = 0;
    if (!writeAll(temporary.descriptor(), static_cast<const uint8_t*>(data), size)) {
        noteFailure(error);
    }
    if (error == 0 && ::fsync(temporary.descriptor()) != 0) {
        noteFailure(error);
    }
    if (!temporary.close() && error == 0) {
        noteFailure(error);
    }
    if (error == 0 && std::rename(temporary.name().c_str(), path.c_str()) != 0) {
        noteFailure(error);
    }
    if (error != 0) {
        temporary.remove();
        errno = error;
        return false;
    }
    temporary.renamed();
    syncFolderOf(path);
    return true;
}

bool writeFileAtomically(const String& path, const std::vector<uint8_t>& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}
