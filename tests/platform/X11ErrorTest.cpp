// X protocol errors under a real server: the program's handler writes the first error of each
// kind once and lets the program go on, a request check fails exactly for the requests made
// inside it, and after SDL's video start the platform's handler is the one in place, so an
// error on SDL's own connection ends nothing. Cases that could end the process run in a child.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/X11Errors.h"
#include "platform/X11Platform.h"
#include "tests/support/ChildProcess.h"

namespace {

// No client ever holds this id: the server refuses every request on it.
constexpr Window kNoWindow = 0x1fffffff;

// Refused with BadWindow.
void mapMissingWindow(Display* display) {
    XMapWindow(display, kNoWindow);
}

// Refused with BadDrawable; Xlib answers null.
XImage* readMissingWindow(Display* display) {
    return XGetImage(display, kNoWindow, 0, 0, 4, 4, AllPlanes, ZPixmap);
}

// Runs body in a child whose stderr goes to a file; the answer is what it wrote there, or the
// child's own answer when it sets one.
ChildResult withStderr(const std::function<int(Display*, std::string&)>& body) {
    return runInChildWithin(20000, [&body](std::string& answer) {
        char path[] = "/tmp/bloop-x-errors-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0) {
            return 90;
        }
        unlink(path);
        dup2(fd, 2);
        Display* const display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return 91;
        }
        const int status = body(display, answer);
        XCloseDisplay(display);
        if (answer.empty()) {
            char buffer[4096];
            const ssize_t n = pread(fd, buffer, sizeof(buffer), 0);
            answer.assign(buffer, n > 0 ? static_cast<size_t>(n) : 0);
        }
        return status;
    });
}

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class X11Errors : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
    }
};

TEST_F(X11Errors, TheFirstOfEachKindIsWrittenOnceAndTheProgramGoesOn) {
    const ChildResult result = withStderr([](Display* display, std::string&) {
        installX11ErrorHandler();
        const unsigned long before = x11ErrorCount();
        mapMissingWindow(display);
        mapMissingWindow(display);
        XSync(display, False);
        if (readMissingWindow(display) != nullptr) {
            return 2;
        }
        mapMissingWindow(display);
        XSync(display, False);
        return x11ErrorCount() - before == 4 ? 0 : 3;
    });
    ASSERT_TRUE(result.exited) << "the error ended the process";
    EXPECT_EQ(result.status, 0) << result.answer;
    // Request 8 is MapWindow, 73 GetImage; error 3 is BadWindow, 9 BadDrawable.
    EXPECT_EQ(countOf(result.answer, "\n"), 2) << result.answer;
    EXPECT_EQ(countOf(result.answer, "request 8.0 (X_MapWindow): error 3 ("), 1) << result.answer;
    EXPECT_EQ(countOf(result.answer, "request 73.0 (X_GetImage): error 9 ("), 1) << result.answer;
}

TEST_F(X11Errors, ACheckFailsForTheRequestsMadeInsideItOnly) {
    enum class Where { Before, Inside, OtherConnection, InnerCheck, OuterAfterInner };
    const struct {
        const char* what;
        Where where;
        bool outerFails;
        bool innerFails;
    } cases[] = {
        {"refused before the check", Where::Before, false, false},
        {"refused inside the check", Where::Inside, true, false},
        {"refused on another connection", Where::OtherConnection, false, false},
        {"refused inside an inner check", Where::InnerCheck, true, true},
        {"refused after the inner check", Where::OuterAfterInner, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ChildResult result = withStderr([&c](Display* display, std::string& answer) {
            installX11ErrorHandler();
            Display* const other = XOpenDisplay(nullptr);
            if (c.where == Where::Before) {
                mapMissingWindow(display);
            }
            bool innerFailed = false;
            X11RequestCheck outer(display);
            if (c.where == Where::Inside) {
                mapMissingWindow(display);
            }
            if (c.where == Where::OtherConnection) {
                mapMissingWindow(other);
                XSync(other, False);
            }
            {
                X11RequestCheck inner(display);
                if (c.where == Where::InnerCheck) {
                    mapMissingWindow(display);
                }
                innerFailed = inner.failed();
            }
            if (c.where == Where::OuterAfterInner) {
                mapMissingWindow(display);
            }
            answer = std::string(outer.failed() ? "outer" : "-") + (innerFailed ? " inner" : " -");
            XCloseDisplay(other);
            return 0;
        });
        ASSERT_TRUE(result.exited) << "the error ended the process";
        EXPECT_EQ(result.answer,
                  std::string(c.outerFails ? "outer" : "-") + (c.innerFails ? " inner" : " -"));
    }
}

// Both libraries put a handler of their own in place when video starts (the classic one passes
// what it does not expect to Xlib's, which exits); once the platform watches the display an
// error on SDL's connection is only noted.
TEST_F(X11Errors, AfterVideoStartsAnErrorOnSdlsConnectionEndsNothing) {
    const ChildResult result = withStderr([](Display*, std::string& answer) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0 ||
            SDL_SetVideoMode(200, 150, 0, 0) == nullptr) {
            return 4;
        }
        X11Platform platform;
        platform.watchDisplay(nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWMInfo(&info) <= 0) {
            return 5;
        }
        Display* const sdl = info.info.x11.display;
        const unsigned long before = x11ErrorCount();
        info.info.x11.lock_func();
        mapMissingWindow(sdl);
        XSync(sdl, False);
        info.info.x11.unlock_func();
        // SDL's own event handling goes on over the same connection.
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        answer = x11ErrorCount() - before == 1 ? "noted" : "not noted";
        SDL_Quit();
        return 0;
    });
    ASSERT_TRUE(result.exited) << "the error ended the process";
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.answer, "noted");
}

} // namespace
