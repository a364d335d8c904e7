/*
 * Hands out paths and newly made folders for test output and takes them away again. One Scratch
 * object holds the chosen root and the set of paths given out, and both entry points lock it
 * before touching either. Paths go when that object is destroyed at exit, a ScratchFolder in its
 * own destructor.
 */
#include "tests/support/ScratchFile.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <unistd.h>

namespace {

struct Scratch {
    std::mutex lock;
    std::string folder;
    bool ownFolder = false;
    std::set<std::string> paths;
    // A child forked by a test (a death test, a save under a file limit) ends
    // through exit too: what the parent still reads stays.
    const pid_t owner = getpid();

    ~Scratch() {
        if (getpid() != owner) {
            return;
        }
        std::error_code ignored;
        // A path handed out but never written is no error to remove_all, and the error_code form
        // keeps a file system failure from throwing out of the destructor.
        for (const std::string& path : paths) {
            std::filesystem::remove_all(path, ignored);
        }
        if (ownFolder) {
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

// The scratch folder of the process, made on first use; s.lock is held.
const std::string& scratchRoot(Scratch& s) {
    if (s.folder.empty()) {
        const char* given = std::getenv("BLOOP_TEST_SCRATCH");
        if (given != nullptr && given[0] != '\0') {
            s.folder = given;
            std::error_code ignored;
            std::filesystem::create_directories(s.folder, ignored);
        } else {
            char pattern[] = "/tmp/bloopland-scratch-XXXXXX";
            const char* made = mkdtemp(pattern);
            s.folder = made != nullptr ? made : "/tmp";
            // Owned only when made here: a given folder and the /tmp fallback must not be removed
            // at exit.
            s.ownFolder = made != nullptr;
        }
    }
    return s.folder;
}

} // namespace

std::string scratchPath(const std::string& name) {
    Scratch& s = scratch();
    const std::lock_guard<std::mutex> hold(s.lock);
    const std::string path = scratchRoot(s) + "/" + name;
    s.paths.insert(path);
    return path;
}

ScratchFolder::ScratchFolder(const std::string& prefix, Root root) {
    Scratch& s = scratch();
    const std::lock_guard<std::mutex> hold(s.lock);
    const std::string parent = root == Root::kTmp ? std::string("/tmp") : scratchRoot(s);
    std::string pattern = parent + "/bloopland-" + prefix + "-XXXXXX";
    // mkdtemp writes the final name over the X's; on failure m_path stays empty, which the
    // destructor checks.
    if (mkdtemp(&pattern[0]) != nullptr) {
        m_path = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}
