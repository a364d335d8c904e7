#include "records/UserFile.h"

#include "core/AtomicFile.h"
#include "platform/SupportFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The player's files this run leaves alone: one that exists but cannot be read (a save would
// put defaults over the scores, profiles or progress in it), or a folder where the file should
// be. Each was reported once, when it was first met.
// Each with the reason a save there is refused, for the player.
std::mutex g_heldLock;
std::map<std::string, std::string> g_held;

thread_local SaveFailureLog* g_failureLog = nullptr;

// True the first time path is held.
bool hold(const String& path, const std::string& reason) {
    const std::lock_guard<std::mutex> lock(g_heldLock);
    return g_held.emplace(std::string(path.c_str()), reason).second;
}

// Why saving over path is refused this run; empty when it is not held.
std::string heldReason(const String& path) {
    const std::lock_guard<std::mutex> lock(g_heldLock);
    const auto found = g_held.find(std::string(path.c_str()));
    return found == g_held.end() ? std::string() : found->second;
}

void logFailure(const String& path, const std::string& reason) {
    if (g_failureLog != nullptr) {
        g_failureLog->add(path, String(reason.c_str()));
    }
}

void holdUnreadable(const String& path, int error) {
    if (hold(path, std::string("it cannot be read (") + std::strerror(error) + ")")) {
        std::fprintf(stderr,
                     "Bloopland: cannot read %s (%s); it is left as it is and not saved "
                     "this run.\n",
                     path.c_str(), std::strerror(error));
    }
}

void holdFolder(const String& path) {
    if (hold(path, "it is a folder, not a file")) {
        std::fprintf(stderr, "Bloopland: %s is a folder, not a file; nothing is saved there.\n",
                     path.c_str());
    }
}

// A FIFO, a socket or a device where the file should be, or at the end of its links: the
// player (or a program of theirs) put it there, and a save would replace it with a file.
void holdNode(const String& path, SaveTarget target) {
    struct stat info;
    const bool link = ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    const std::string what =
        std::string(link ? "leads to " : "is ") + describeSaveTarget(target) + ", not a file";
    if (hold(path, "it " + what)) {
        std::fprintf(stderr, "Bloopland: %s %s; it is left as it is and not saved this run.\n",
                     path.c_str(), what.c_str());
    }
}

bool isNode(SaveTarget target) {
    return target == SaveTarget::Fifo || target == SaveTarget::Socket ||
           target == SaveTarget::Device || target == SaveTarget::OtherNode;
}

} // namespace

UserFileData readUserFile(const String& path) {
    UserFileData data;
    if (path.length() == 0) {
        return data;
    }
    // O_NONBLOCK: a FIFO in the file's place must not hold up start-up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Missing (or below a missing folder) is the first run; anything else is a file that is
        // there and that the game must not replace.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return data;
        }
        // A socket does not open at all.
        const SaveTarget target = inspectSaveTarget(path);
        if (isNode(target)) {
            holdNode(path, target);
        } else {
            holdUnreadable(path, error);
        }
        return data;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        holdUnreadable(path, errno);
        ::close(fd);
        return data;
    }
    if (!S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) {
            holdFolder(path);
        } else {
            holdNode(path, inspectSaveTarget(path));
        }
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
        if (got < 0) {
            // What came before the failure is no reason to save over the rest.
            holdUnreadable(path, errno);
            ::close(fd);
            return UserFileData();
        }
        if (got == 0) {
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

SaveFailureLog::SaveFailureLog() : m_outer(g_failureLog) {
    g_failureLog = this;
}

SaveFailureLog::~SaveFailureLog() {
    g_failureLog = m_outer;
}

void SaveFailureLog::add(const String& path, const String& reason) {
    m_failures.push_back(SaveFailure{path, reason});
}

bool writeUserFile(const String& path, const std::vector<uint8_t>& bytes) {
    if (path.length() == 0) {
        errno = ENOENT;
        return false;
    }
    const SaveTarget target = inspectSaveTarget(path);
    if (target == SaveTarget::Folder) {
        holdFolder(path);
    } else if (isNode(target)) {
        holdNode(path, target);
    }
    const std::string held = heldReason(path);
    if (!held.empty()) {
        logFailure(path, held);
        errno = target == SaveTarget::Folder ? EISDIR : isNode(target) ? EEXIST : EPERM;
        return false;
    }
    // The writer's last failing call leaves its reason behind; a failure that is no call's
    // (a loop of links) leaves none.
    errno = 0;
    if (writeFileAtomically(path, bytes)) {
        return true;
    }
    const int error = errno;
    logFailure(path, error != 0 ? std::strerror(error) : "it could not be written");
    errno = error;
    return false;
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
