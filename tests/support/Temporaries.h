#pragma once
// What an atomic save may leave beside a file when it goes wrong: its
// temporaries, "<name>.tmp" and "<name>.tmp.<letters>". A test that expects
// a save (failed or not) to clean up after itself asks for them by name, so
// that a temporary of any name is caught.

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_files {

// The names (without the folder) of the temporaries beside path, sorted.
inline std::vector<std::string> temporariesBeside(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string stem = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
    std::vector<std::string> found;
    DIR* const dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return found;
    }
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, stem.size(), stem) == 0 &&
            (name.size() == stem.size() || name[stem.size()] == '.')) {
            found.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

inline bool hasTemporaries(const std::string& path) {
    return !temporariesBeside(path).empty();
}

} // namespace test_files
