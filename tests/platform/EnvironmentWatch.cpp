// Preloaded into the game by environment_display.sh: every change of the environment made while
// the process has more than one thread is written, one line each, to the file that
// BLOOP_ENVIRONMENT_LOG names: the call, the variable, the number of threads and the object that
// called. A thread that reads the environment (getenv in a library) while another changes it
// reads freed memory, so the game makes every change before its first thread starts. The first
// line, "watching", shows that the library was loaded at all.

#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

FILE* g_log = nullptr;

__attribute__((constructor)) void openLog() {
    const char* path = std::getenv("BLOOP_ENVIRONMENT_LOG");
    if (path == nullptr) {
        return;
    }
    g_log = std::fopen(path, "a");
    if (g_log != nullptr) {
        std::fputs("watching\n", g_log);
        std::fflush(g_log);
    }
}

int threadCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return 0;
    }
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        count += entry->d_name[0] != '.' ? 1 : 0;
    }
    closedir(tasks);
    return count;
}

void note(const char* call, const std::string& name, void* caller) {
    if (g_log == nullptr) {
        return;
    }
    const int threads = threadCount();
    if (threads <= 1) {
        return;
    }
    Dl_info info = {};
    const char* object =
        dladdr(caller, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "?";
    std::fprintf(g_log, "%s %s with %d threads, from %s\n", call, name.c_str(), threads, object);
    std::fflush(g_log);
}

template <class Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int setenv(const char* name, const char* value, int overwrite) {
    note("setenv", name, __builtin_return_address(0));
    static const auto real = next<int (*)(const char*, const char*, int)>("setenv");
    return real(name, value, overwrite);
}

int unsetenv(const char* name) {
    note("unsetenv", name, __builtin_return_address(0));
    static const auto real = next<int (*)(const char*)>("unsetenv");
    return real(name);
}

int putenv(char* text) {
    const std::string entry = text;
    note("putenv", entry.substr(0, entry.find('=')), __builtin_return_address(0));
    static const auto real = next<int (*)(char*)>("putenv");
    return real(text);
}

int clearenv() {
    note("clearenv", "", __builtin_return_address(0));
    static const auto real = next<int (*)()>("clearenv");
    return real();
}

} // extern "C"
