/*
 * Derives the resource folder by cutting the program's path after its last slash, trying the
 * system's answer before argv[0].
 */
#include "shell/ResourceFolder.h"

#include <climits>
#include <unistd.h>

namespace {

String folderOf(const String& path) {
    const char* text = path.c_str();
    // The index is unsigned, so it stops at 0 and reads i - 1. The slash is kept: "/a/bin/game"
    // gives "/a/bin/".
    for (uint32_t i = path.length(); i > 0; --i) {
        if (text[i - 1] == '/') {
            return path.substring(0, i);
        }
    }
    return String();
}

String executablePath() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink cuts a long path without an error, so a full buffer counts as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer)) {
        return String();
    }
    return String(buffer, static_cast<uint32_t>(length));
}

} // namespace

String resourceFolderFor(const String& exePath, const char* argv0) {
    String folder = folderOf(exePath);
    if (folder.empty()) {
        folder = folderOf(String(argv0));
    }
    if (folder.empty()) {
        return String();
    }
    // "/a/bin/" becomes "/a/bin/../Resources/"; the ".." stays in the path.
    return folder + "../Resources/";
}

String findResourceFolder(int argc, char** argv) {
    const char* argv0 = argc > 0 && argv != nullptr ? argv[0] : nullptr;
    return resourceFolderFor(executablePath(), argv0);
}
