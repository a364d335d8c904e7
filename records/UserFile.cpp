#include "records/UserFile.h"

#include "core/AtomicFile.h"
#include "platform/SupportFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

UserFileData readUserFile(const String& path) {
    UserFileData data;
    if (path.length() == 0) {
        return data;
    }
    // O_NONBLOCK: a FIFO in the file's place must not hold up start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return data;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return data;
    }
    data.present = true;
    uint8_t chunk[65536];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        const size_t room = kUserFileCap - data.bytes.size();
        if (static_cast<size_t>(got) > room) {
            data.bytes.insert(data.bytes.end(), chunk, chunk + room);
            data.overCap = true;
            break;
        }
        data.bytes.insert(data.bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return data;
}

bool writeUserFile(const String& path, const std::vector<uint8_t>& bytes) {
    if (path.length() == 0) {
        return false;
    }
    return writeFileAtomically(path, bytes);
}

bool needsDamagedCopy(const UserFileData& data, const UserFileStatus& status) {
    if (!data.present || data.bytes.empty()) {
        return false;
    }
    return data.overCap || status.outcome != UserFileOutcome::Complete ||
           status.offset != data.bytes.size();
}

void keepDamagedCopy(const String& path, const UserFileData& data, const UserFileStatus& status) {
    if (needsDamagedCopy(data, status)) {
        writeUserFile(path + ".bad", data.bytes);
    }
}

String userFilePath(const String& folder, const char* name) {
    if (folder.length() == 0) {
        return String();
    }
    return folder + name;
}

String defaultUserFolder() {
    return getSupportFolder();
}
