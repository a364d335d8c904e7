#include "core/AtomicFile.h"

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
            return String();
        }
        target[length] = '\0';
        current = target[0] == '/' ? String(target) : folderOf(current) + "/" + target;
    }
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

} // namespace

bool writeFileAtomically(const String& linkOrPath, const void* data, size_t size) {
    if (linkOrPath.length() == 0) {
        return false;
    }
    const String path = followLinks(linkOrPath);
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
