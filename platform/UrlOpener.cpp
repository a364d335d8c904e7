#include "platform/UrlOpener.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

std::vector<pid_t> g_children;

bool startsWithNoCase(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

bool isOpenableUrl(const String& url) {
    const char* text = url.c_str();
    const char* rest = nullptr;
    if (startsWithNoCase(text, "http://")) {
        rest = text + 7;
    } else if (startsWithNoCase(text, "https://")) {
        rest = text + 8;
    } else {
        return false;
    }
    if (*rest == '\0') {
        return false;
    }
    // Control characters have no place in an address and could split it for
    // whatever the browser hands it to.
    for (uint32_t i = 0; i < url.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool spawnUrlOpener(const String& url) {
    if (!isOpenableUrl(url)) {
        return false;
    }
    char program[] = "xdg-open";
    std::vector<char> address(url.c_str(), url.c_str() + url.length() + 1);
    char* argv[] = {program, address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    g_children.push_back(child);
    return true;
}

void reapUrlOpeners() {
    for (auto it = g_children.begin(); it != g_children.end();) {
        int status = 0;
        const pid_t done = waitpid(*it, &status, WNOHANG);
        if (done == *it || done < 0) {
            it = g_children.erase(it);
        } else {
            ++it;
        }
    }
}

int pendingUrlOpeners() {
    return static_cast<int>(g_children.size());
}
