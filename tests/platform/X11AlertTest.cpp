// The alert box and a quit signal: the box waits for OK, but SIGTERM, SIGINT
// and SIGHUP take it down, whether they come while it waits or came before it
// was asked for, so that the quit after it can save the player's files. Each
// box is shown by a child process that has taken the signals over, as the
// program does; the test waits on the box's window, never on a delay. The
// boxes go up on an X server of the test's own: a key or button that another
// test left held on a shared one would answer a box before the signal does.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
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

// Whether a window below root carries the title.
bool hasTitled(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool same = std::string(name) == kTitle;
        XFree(name);
        if (same) {
            return true;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = hasTitled(display, children[i]);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

bool boxShown(Display* display) {
    XSync(display, False);
    return hasTitled(display, DefaultRootWindow(display));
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

TEST(X11AlertQuit, AQuitSignalTakesTheBoxDown) {
    const OwnServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "no X server of the test's own: Xvfb did not start";
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "cannot open " << server.display();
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
    XCloseDisplay(display);
}

} // namespace
