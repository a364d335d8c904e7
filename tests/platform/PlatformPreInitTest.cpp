// What the process sets up before SDL starts, each case in a child process
// because it changes the environment and the signal table.

#include <gtest/gtest.h>

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/ChildProcess.h"

namespace {

// Runs platformPreInit in a child with the two variables set as given (null:
// unset) and returns "<video driver>|<relative>|<wm class>|<sigpipe ignored>".
std::string preInitInChild(const char* driver, const char* display) {
    const ChildResult result = runInChild([driver, display](std::string& answer) {
        driver != nullptr ? setenv("SDL_VIDEODRIVER", driver, 1) : unsetenv("SDL_VIDEODRIVER");
        display != nullptr ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
        std::signal(SIGPIPE, SIG_DFL);
        platformPreInit();
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        const char* relative = std::getenv("SDL_MOUSE_RELATIVE");
        const char* wmClass = std::getenv("SDL_VIDEO_X11_WMCLASS");
        struct sigaction action;
        sigaction(SIGPIPE, nullptr, &action);
        answer = std::string(chosen != nullptr ? chosen : "(unset)") + "|" +
                 (relative != nullptr ? relative : "(unset)") + "|" +
                 (wmClass != nullptr ? wmClass : "(unset)") + "|" +
                 (action.sa_handler == SIG_IGN ? "ignored" : "default");
        return 0;
    });
    return result.exited && result.status == 0 ? result.answer : "child failed";
}

TEST(PlatformPreInit, NamesX11UnlessADriverIsNamed) {
    const struct {
        const char* driver;
        const char* display;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "x11|0|bloopland|ignored"},
        {"", "", "x11|0|bloopland|ignored"},
        {nullptr, ":5", "x11|0|bloopland|ignored"},
        {"", ":5", "x11|0|bloopland|ignored"},
        {"dummy", nullptr, "dummy|0|bloopland|ignored"},
        {"dummy", ":5", "dummy|0|bloopland|ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "(null)") + " " +
                     (c.display ? c.display : "(null)"));
        EXPECT_EQ(preInitInChild(c.driver, c.display), c.expected);
    }
}

// sdl12-compat's OpenGL scaling hides region frames, so it is turned off, but a player who asks
// for it keeps it (the renderer then shows whole frames); Mesa's rasteriser gets two threads
// unless the player chose a number; sdl12-compat's software window gets SDL2's software
// renderer on a plain framebuffer, not an OpenGL texture, unless the player chose. SDL 1.2
// would move the window to a place given in the environment at every mode, over the game's own
// place: that goes. All of it before any thread.
TEST(PlatformPreInit, SetsWhatTheLibrariesReadUnlessThePlayerDid) {
    const struct {
        const char* variable;
        const char* given;
        const char* expected;
    } cases[] = {
        {"SDL12COMPAT_OPENGL_SCALING", nullptr, "0"},
        {"SDL12COMPAT_OPENGL_SCALING", "1", "1"},
        {"SDL12COMPAT_OPENGL_SCALING", "0", "0"},
        {"SDL12COMPAT_OPENGL_SCALING", "", ""},
        {"LP_NUM_THREADS", nullptr, "2"},
        {"LP_NUM_THREADS", "8", "8"},
        {"SDL_RENDER_DRIVER", nullptr, "software"},
        {"SDL_RENDER_DRIVER", "opengl", "opengl"},
        {"SDL_FRAMEBUFFER_ACCELERATION", nullptr, "0"},
        {"SDL_FRAMEBUFFER_ACCELERATION", "1", "1"},
        {"SDL_VIDEO_WINDOW_POS", "100,40", "(unset)"},
        {"SDL_VIDEO_CENTERED", "1", "(unset)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + (c.given != nullptr ? c.given : "(unset)"));
        const ChildResult result = runInChild([&c](std::string& answer) {
            c.given != nullptr ? setenv(c.variable, c.given, 1) : unsetenv(c.variable);
            platformPreInit();
            const char* value = std::getenv(c.variable);
            answer = value != nullptr ? value : "(unset)";
            return 0;
        });
        ASSERT_TRUE(result.exited);
        EXPECT_EQ(result.answer, c.expected);
    }
}

// The loader thread decodes what the main thread lets go; both must share one arena, or the
// main thread cannot reuse what the loader's arena gets back.
TEST(PlatformPreInit, ThreadsStartedAfterItAllocateFromTheMainArena) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer brings its own allocator";
#endif
    const ChildResult result = runInChild([](std::string& answer) {
        platformPreInit();
        std::vector<void*> blocks;
        std::thread loader([&blocks] {
            for (int i = 0; i < 64; ++i) {
                blocks.push_back(std::malloc(512));
            }
        });
        loader.join();
        char* report = nullptr;
        size_t length = 0;
        FILE* out = open_memstream(&report, &length);
        malloc_info(0, out);
        std::fclose(out);
        int heaps = 0;
        for (const char* at = report; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) {
            ++heaps;
        }
        std::free(report);
        for (void* block : blocks) {
            std::free(block);
        }
        answer = std::to_string(heaps);
        return 0;
    });
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.answer, "1");
}

} // namespace
