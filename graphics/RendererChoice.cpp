/*
 * Settles which driver draws, then builds it. The decision falls through a setting, SDL's dummy
 * video and a helper process, and stops at the first that answers. The helper's line comes back
 * over a pipe under a deadline and is parsed into a choice with its reason. The forced flag
 * travels with that choice and later decides whether a fallback driver exists.
 */
#include "graphics/RendererChoice.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "graphics/PixmanDriver.h"
#include "graphics/SdlGlDriver.h"

extern char** environ;

namespace {

const char* const kSettingVariable = "BLOOPLAND_RENDERER";
const char* const kHelperName = "bloopland-gl-check";
// Making a context loads the whole GL driver; on a loaded machine that takes a while, and a
// helper that takes longer than this is taken to have hung in its driver.
const int kHelperTimeoutMs = 15000;
const size_t kLongestAnswer = 512;

// Empty when the link cannot be read; runHelper refuses an empty path, and make then settles on
// OpenGL.
std::string helperBesideProgram() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return std::string();
    }
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    // The slash stays in the path: /opt/game/play has its last slash at 9, so ten characters,
    // /opt/game/, go before the helper's name.
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1) + kHelperName;
}

// Monotonic, so setting the system's clock neither stretches nor cuts a deadline.
long long nowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads from fd until a line ends, the writer closes it or the deadline passes.
std::string readLine(int fd, long long deadline, bool& timedOut) {
    std::string text;
    timedOut = false;
    // The size is tested before each read, so text can pass the limit by up to one buffer less a
    // byte.
    while (text.find('\n') == std::string::npos && text.size() < kLongestAnswer) {
        const long long left = deadline - nowMs();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd watched = {fd, POLLIN, 0};
        // Sleeps a second at most; a wait that ends with nothing goes round to test the deadline
        // again.
        const int ready = poll(&watched, 1, static_cast<int>(std::min(left, 1000LL)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        char buffer[128];
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the writer closing its end: what has come so far is the answer, and timedOut
        // stays false.
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    // Bytes after the first newline are dropped; text that never got one is returned as it stands.
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Runs the helper with its answer on a pipe and nothing else of ours; false when it could not
// be started. A helper still running at the deadline is killed.
bool runHelper(const std::string& path, int timeoutMs, std::string& answer) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the helper; the copy that dup2 makes as its
    // standard output lacks the flag and survives.
    if (path.empty() || pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // A GL driver's complaints are not the player's business.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Must come before reading: while this process holds a write end, the pipe never reports its
    // end, and a helper that died silently would cost the whole timeout.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return false;
    }
    bool timedOut = false;
    answer = readLine(fds[0], nowMs() + timeoutMs, timedOut);
    close(fds[0]);
    if (timedOut) {
        kill(pid, SIGKILL);
    }
    // Collects the child so that no zombie stays. Its exit status is ignored; only the text
    // counts.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    // True even after a timeout or an empty answer: fromAnswer turns those into software, while
    // false leads to OpenGL.
    return true;
}

RendererChoice chosen(RendererChoice::Renderer renderer, bool forced, const std::string& reason) {
    RendererChoice choice;
    choice.renderer = renderer;
    choice.forced = forced;
    choice.reason = reason;
    return choice;
}

} // namespace

bool RendererChoice::isSoftwareRasteriser(const std::string& renderer) {
    std::string lower(renderer);
    // tolower is undefined for negative values, which a plain char may hold, hence the unsigned
    // char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// "renderer llvmpipe" gives software with the reason "GL renderer llvmpipe"; "none no display"
// gives software with the reason "no display".
RendererChoice RendererChoice::fromAnswer(const std::string& answer) {
    const std::string prefix = "renderer ";
    if (answer.compare(0, prefix.size(), prefix) == 0) {
        const std::string name = answer.substr(prefix.size());
        return chosen(isSoftwareRasteriser(name) ? Renderer::Software : Renderer::GL, false,
                      "GL renderer " + name);
    }
    if (answer.compare(0, 5, "none ") == 0) {
        return chosen(Renderer::Software, false, answer.substr(5));
    }
    // A helper that hung or crashed before answering also ends here, so its GL driver is not
    // loaded for drawing.
    return chosen(Renderer::Software, false, "the GL check gave no answer");
}

RendererChoice RendererChoice::make(const char* setting, const std::string& helperPath,
                                    int timeoutMs) {
    if (setting != nullptr && std::strcmp(setting, "gl") == 0) {
        return chosen(Renderer::GL, true, std::string(kSettingVariable) + "=gl");
    }
    if (setting != nullptr && std::strcmp(setting, "software") == 0) {
        return chosen(Renderer::Software, true, std::string(kSettingVariable) + "=software");
    }
    // The match is exact, so "GL" is reported here and then treated as if unset.
    if (setting != nullptr && setting[0] != '\0') {
        std::fprintf(stderr, "Bloopland: %s is \"%s\"; it takes gl or software\n", kSettingVariable,
                     setting);
    }
    const char* const video = std::getenv("SDL_VIDEODRIVER");
    if (video != nullptr && std::strcmp(video, "dummy") == 0) {
        return chosen(Renderer::Software, false, "SDL's dummy video has no GL");
    }
    std::string answer;
    if (!runHelper(helperPath, timeoutMs, answer)) {
        // Not forced, so makeFallbackDriver still offers the software driver if this untested
        // OpenGL gets no window.
        return chosen(Renderer::GL, false, "no GL check to run");
    }
    return fromAnswer(answer);
}

RendererChoice RendererChoice::make() {
    return make(std::getenv(kSettingVariable), helperBesideProgram(), kHelperTimeoutMs);
}

std::unique_ptr<RenderDriver> RendererChoice::makeDriver() const {
    if (renderer == Renderer::GL) {
        return std::unique_ptr<RenderDriver>(new SdlGlDriver());
    }
    return std::unique_ptr<RenderDriver>(new PixmanDriver());
}

std::unique_ptr<RenderDriver> RendererChoice::makeFallbackDriver() const {
    // A GL that looked fine may still refuse the window (a visual the helper's context did not
    // need); software draws anywhere SDL can make a window.
    if (forced || renderer != Renderer::GL) {
        return nullptr;
    }
    return std::unique_ptr<RenderDriver>(new PixmanDriver());
}
