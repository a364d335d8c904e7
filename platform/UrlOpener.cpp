/*
 * Starts xdg-open for a web address and keeps track of the processes started. spawnUrlOpener
 * checks the address, runs the helper with the environment kept by keepStartEnvironment and adds
 * it to g_children; reapUrlOpeners later judges the entries and removes the finished ones. The
 * list and the kept environment are plain globals without a lock.
 */
#include "platform/UrlOpener.h"

#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Helper {
    pid_t pid;
    uint32_t startMs;
    // Already counted as showing the browser.
    bool judged;
};

std::vector<Helper> g_children;
// The environment at start, as "NAME=value" strings; empty until kept.
std::vector<std::string> g_startEnvironment;
// A flag of its own, because an environment without entries leaves the list empty too.
bool g_haveStartEnvironment = false;

bool startsWithNoCase(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

void keepStartEnvironment() {
    if (g_haveStartEnvironment) {
        return;
    }
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        g_startEnvironment.push_back(*entry);
    }
    g_haveStartEnvironment = true;
}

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
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and so be
        // refused as below 0x20.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool spawnUrlOpener(const String& url, uint32_t nowMs) {
    if (!isOpenableUrl(url)) {
        return false;
    }
    char program[] = "xdg-open";
    std::vector<char> address(url.c_str(), url.c_str() + url.length() + 1);
    char* argv[] = {program, address.data(), nullptr};
    // These point into the strings of g_startEnvironment, which must not change before the spawn
    // below.
    std::vector<char*> startEnvironment;
    for (std::string& entry : g_startEnvironment) {
        startEnvironment.push_back(&entry[0]);
    }
    startEnvironment.push_back(nullptr);
    // The helper is looked up on the program's own PATH, which it does not
    // change.
    char** const environment = g_haveStartEnvironment ? startEnvironment.data() : environ;
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environment) != 0) {
        return false;
    }
    g_children.push_back(Helper{child, nowMs, false});
    return true;
}

int reapUrlOpeners(uint32_t nowMs) {
    int shown = 0;
    for (auto it = g_children.begin(); it != g_children.end();) {
        int status = 0;
        const pid_t done = waitpid(it->pid, &status, WNOHANG);
        if (done == it->pid || done < 0) {
            // When waitpid fails there is no exit status to judge, so the entry is dropped
            // uncounted.
            const bool succeeded = done == it->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            shown += succeeded && !it->judged ? 1 : 0;
            it = g_children.erase(it);
            continue;
        }
        // Unsigned subtraction stays right when the clock wraps: started at 4294967000 and asked
        // at 704, the helper has run 1000 ms.
        if (!it->judged && nowMs - it->startMs >= kUrlOpenerPatienceMs) {
            // It stays in the list so that it is still reaped when it exits; judged keeps it from
            // being counted twice.
            it->judged = true;
            ++shown;
        }
        ++it;
    }
    return shown;
}

int pendingUrlOpeners() {
    return static_cast<int>(g_children.size());
}
