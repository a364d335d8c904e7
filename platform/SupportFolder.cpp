/*
 * Finds the per-user folder and tries to create it. getSupportFolder reads the environment, and
 * the password database when HOME gives nothing, passes them to computeSupportFolder, which only
 * builds strings, and has createFolderWithParents make what is missing. The result stays in a
 * function-local static, so a later change of the variables has no effect.
 */
#include "platform/SupportFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

String passwdHome() {
    const struct passwd* entry = getpwuid(getuid());
    if (entry == nullptr) {
        return String();
    }
    return String(entry->pw_dir);
}

bool isFolder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

String computeSupportFolder(const char* xdgDataHome, const char* home, const char* passwdHome) {
    // A relative XDG_DATA_HOME is invalid by its own rules and would follow
    // the working directory around.
    if (isSet(xdgDataHome) && xdgDataHome[0] == '/') {
        String base(xdgDataHome);
        // isSet has ruled out an empty string, so length() - 1 is a valid index.
        if (base.c_str()[base.length() - 1] != '/') {
            base = base + "/";
        }
        return base + "bloopland/";
    }
    const char* chosen = isSet(home) ? home : passwdHome;
    if (!isSet(chosen)) {
        return String();
    }
    String base(chosen);
    if (base.c_str()[base.length() - 1] != '/') {
        base = base + "/";
    }
    return base + ".local/share/bloopland/";
}

bool createFolderWithParents(const String& path, int mode) {
    if (path.empty()) {
        return false;
    }
    std::string partial;
    const std::string whole(path.c_str(), path.length());
    // Tries each prefix that ends before a slash, then the whole: "/a/b" gives "/a" at i = 2 and
    // "/a/b" at i = 4. At i = 0 the prefix is empty and is skipped.
    for (size_t i = 0; i <= whole.size(); ++i) {
        if (i == whole.size() || whole[i] == '/') {
            if (!partial.empty() && !isFolder(partial.c_str())) {
                // EEXIST passes, as another process may have made the folder since the look; if
                // something else has the name, the last isFolder answers false.
                if (mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
                    return false;
                }
            }
        }
        if (i < whole.size()) {
            partial.push_back(whole[i]);
        }
    }
    return isFolder(whole.c_str());
}

String getSupportFolder() {
    static const String folder = [] {
        const char* home = std::getenv("HOME");
        const String fallback = isSet(home) ? String() : passwdHome();
        const String result =
            computeSupportFolder(std::getenv("XDG_DATA_HOME"), home, fallback.c_str());
        createFolderWithParents(result, 0700);
        return result;
    }();
    return folder;
}
