#include "core/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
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
    const String temporary = path + ".tmp";
    errno = 0;
    // The temporary's name is ours alone: whatever a crash or someone else left there (a link
    // to a device, a FIFO that would block the open) is taken away, and the new one is made
    // fresh, never opened through a link.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        return false;
    }
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return false;
    }
    FILE* const file = ::fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int reason = errno;
        ::close(descriptor);
        std::remove(temporary.c_str());
        errno = reason;
        return false;
    }
    int error = 0;
    if (size != 0 && std::fwrite(data, size, 1, file) != 1) {
        noteFailure(error);
    }
    if (std::fflush(file) != 0) {
        noteFailure(error);
    }
    if (::fsync(fileno(file)) != 0) {
        noteFailure(error);
    }
    if (std::fclose(file) != 0) {
        noteFailure(error);
    }
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        noteFailure(error);
    }
    if (error != 0) {
        std::remove(temporary.c_str());
        errno = error;
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool writeFileAtomically(const String& path, const std::vector<uint8_t>& bytes) {
    return writeFileAtomically(path, bytes.data(), bytes.size());
}
