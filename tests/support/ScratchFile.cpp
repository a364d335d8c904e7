#include "tests/support/ScratchFile.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace {

struct Scratch {
    std::mutex lock;
    std::string folder;
    bool ownFolder = false;
    std::set<std::string> paths;

    ~Scratch() {
        std::error_code ignored;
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

} // namespace

std::string scratchPath(const std::string& name) {
    Scratch& s = scratch();
    const std::lock_guard<std::mutex> hold(s.lock);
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
            s.ownFolder = made != nullptr;
        }
    }
    const std::string path = s.folder + "/" + name;
    s.paths.insert(path);
    return path;
}
