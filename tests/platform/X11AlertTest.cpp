// The alert box: it names its process and draws smoothed text, and a quit
// signal takes it down: the box waits for OK, but SIGTERM, SIGINT
// and SIGHUP take it down, whether they come while it waits or came before it
// was asked for, so that the quit after it can save the player's files. Each
// box is shown by a child process that has taken the signals over, as the
// program does; the test waits on the box's window, never on a delay. The
// boxes go up on an X server of the test's own: a key or button that another
// test left held on a shared one would answer a box before the signal does.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/QuitSignals.h"
#include "platform/X11Alert.h"

namespace {

const char* const kTitle = "Quit Signal Box";

// An Xvfb of the test's own, ready once it has written its display number.
class OwnServer {
public:
    OwnServer() {
        int ends[2];
        if (pipe(ends) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        std::string number;
        char c = 0;
        while (m_pid > 0 && read(ends[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ends[0]);
        if (!number.empty()) {
            m_display = ":" + number;
        }
    }
    ~OwnServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // Empty when Xvfb could not be started.
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The window at or below window that carries the title, or 0.
Window titled(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool same = std::string(name) == kTitle;
        XFree(name);
        if (same) {
            return window;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = titled(display, children[i]);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The box once it is mapped: the alert sets every property before it maps the window, so a
// box seen by its title alone may not carry its pid yet.
Window boxWindow(Display* display) {
    XSync(display, False);
    const Window box = titled(display, DefaultRootWindow(display));
    XWindowAttributes attributes;
    if (box == 0 || XGetWindowAttributes(display, box, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return 0;
    }
    return box;
}

bool boxShown(Display* display) {
    return boxWindow(display) != 0;
}

// The window's _NET_WM_PID, or -1.
long pidOf(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(data);
        }
        XFree(data);
    }
    return pid;
}

// Pixels of the window's picture that are neither paper nor ink: the grey
// edges of smoothed letters. A bitmap font draws none.
int greyPixels(Display* display, Window window) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return 0;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    int grey = 0;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long level = XGetPixel(image, x, y) & 0xFF;
            grey += level > 40 && level < 215 ? 1 : 0;
        }
    }
    XDestroyImage(image);
    return grey;
}

// A box's process, killed and reaped however the case ends: one left running would hold the
// test's output open and keep ctest waiting until its time limit.
class BoxChild {
public:
    explicit BoxChild(pid_t pid) : m_pid(pid) {}
    ~BoxChild() {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    BoxChild(const BoxChild&) = delete;
    BoxChild& operator=(const BoxChild&) = delete;

private:
    pid_t m_pid;
};

// A window that goes between a look at the tree and a question about it is no failure of the
// box; Xlib's own handler would end the test program instead.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Polls until done() or about 20 s, which only ends a failing run.
template <class Done> bool within(Done done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Boxes go up on the server of the test's own, watched over display.
class X11AlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_server.display().empty()) {
            GTEST_SKIP() << "no X server of the test's own: Xvfb did not start";
        }
        setenv("DISPLAY", m_server.display().c_str(), 1);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot open " << m_server.display();
        XSetErrorHandler(ignoreXError);
    }
    void TearDown() override {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    Display* display = nullptr;

private:
    const OwnServer m_server;
};

TEST_F(X11AlertTest, AQuitSignalTakesTheBoxDown) {
    const struct {
        const char* name;
        int signal;
        bool before;
    } cases[] = {
        {"SIGTERM while it waits", SIGTERM, false},
        {"SIGINT while it waits", SIGINT, false},
        {"SIGHUP while it waits", SIGHUP, false},
        {"SIGTERM before the box", SIGTERM, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            installQuitSignals();
            if (c.before) {
                raise(c.signal);
            }
            const bool shown = showX11Alert(kTitle, "Waiting for OK.", 0);
            _exit(shown && quitRequested() ? 0 : 3);
        }
        const BoxChild owned(child);
        int status = 0;
        if (!c.before) {
            bool ended = false;
            ASSERT_TRUE(within([&] {
                ended = ended || waitpid(child, &status, WNOHANG) == child;
                return ended || boxShown(display);
            })) << "no box";
            ASSERT_FALSE(ended) << "the box did not wait: status " << status;
            kill(child, c.signal);
        }
        ASSERT_TRUE(within([&] { return waitpid(child, &status, WNOHANG) == child; }))
            << "the box outlived the signal";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(within([&] { return !boxShown(display); }));
    }
}

// The box names its process for the desktop, and its words are smoothed
// as the game's own text is.
TEST_F(X11AlertTest, TheBoxNamesItsProcessAndDrawsSmoothText) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        installQuitSignals();
        const bool shown = showX11Alert(kTitle, "Your scores could not be saved.", 0);
        _exit(shown ? 0 : 3);
    }
    const BoxChild owned(child);
    Window box = 0;
    ASSERT_TRUE(within([&] { return (box = boxWindow(display)) != 0; })) << "no box";
    EXPECT_EQ(pidOf(display, box), static_cast<long>(child));
    XTextProperty machine = {};
    EXPECT_NE(XGetWMClientMachine(display, box, &machine), 0) << "the pid's machine";
    if (machine.value != nullptr) {
        XFree(machine.value);
    }
    int grey = 0;
    EXPECT_TRUE(within([&] { return (grey = greyPixels(display, box)) > 50; }))
        << "the text is not smoothed: " << grey << " grey pixels";
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_TRUE(within([&] { return waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
