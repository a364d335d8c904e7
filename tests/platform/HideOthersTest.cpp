// "Hide Others" under X, with this test standing in for the window manager:
// it lists its own windows as the desktop's clients, as an EWMH window
// manager would, and watches the root for the iconify requests that the
// platform sends (WM_CHANGE_STATE to IconicState, as XIconifyWindow asks).
// Skipped when a real window manager runs, whose lists must not be touched.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "platform/Platform.h"
#include "platform/X11Platform.h"

namespace {

// Works over two connections to the X server: m_display, on which the test plays the window
// manager, and SDL's own, on which the platform sends its requests. A test makes windows, sets
// their properties and the root's, then calls hideOthersAndWatch and compares the set it returns.
class HideOthers : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
        m_root = DefaultRootWindow(m_display);
        if (hasProperty(m_root, "_NET_SUPPORTING_WM_CHECK")) {
            GTEST_SKIP() << "a window manager runs on this display";
        }
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(200, 150, 0, 0), nullptr) << SDL_GetError();
        // SDL_GetWMInfo checks the version in the structure before it fills it, so this must come
        // first.
        SDL_VERSION(&m_info.version);
        ASSERT_GT(SDL_GetWMInfo(&m_info), 0);
        installPlatform(&m_platform);
    }

    void TearDown() override {
        if (m_display != nullptr) {
            XDeleteProperty(m_display, m_root, atom("_NET_CLIENT_LIST"));
            XDeleteProperty(m_display, m_root, atom("_NET_CURRENT_DESKTOP"));
            for (const Window w : m_made) {
                XDestroyWindow(m_display, w);
            }
            XCloseDisplay(m_display);
        }
        // The platform object is a member of the fixture and goes with it, so the installed
        // pointer must not outlive this test.
        if (getInstalledPlatform() == &m_platform) {
            installPlatform(nullptr);
        }
        SDL_Quit();
    }

    Atom atom(const char* name) { return XInternAtom(m_display, name, False); }

    bool hasProperty(Window window, const char* name) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // Asks for one 32-bit unit at most, since the value is not used. The server gives the type
        // None just when the property does not exist, so an empty property still counts as
        // present.
        XGetWindowProperty(m_display, window, atom(name), 0, 1, False, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (data != nullptr) {
            XFree(data);
        }
        return type != None;
    }

    Window makeWindow(bool map = true) {
        const Window w =
            XCreateSimpleWindow(m_display, m_root, 10, 10, 50, 40, 0, 0, WhitePixel(m_display, 0));
        if (map) {
            XMapWindow(m_display, w);
        }
        // TearDown destroys what is listed here, so a test that destroys a window itself must take
        // it out again.
        m_made.push_back(w);
        return w;
    }

    void setCardinal(Window window, const char* name, unsigned long value) {
        // For format 32 Xlib reads an array of long, even where long has 64 bits. The address of a
        // 32-bit integer would make it read past the end there.
        const long item = static_cast<long>(value);
        XChangeProperty(m_display, window, atom(name), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&item), 1);
    }

    void setType(Window window, const char* type) {
        const long item = static_cast<long>(atom(type));
        XChangeProperty(m_display, window, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&item), 1);
    }

    void listClients(const std::vector<Window>& clients) {
        // An empty vector sets a property with no items, which is not the same as having no
        // property.
        std::vector<long> items(clients.begin(), clients.end());
        XChangeProperty(m_display, m_root, atom("_NET_CLIENT_LIST"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()),
                        static_cast<int>(items.size()));
    }

    // Calls the platform, waits until the server has handled all it sent on
    // SDL's connection, and returns the windows it asked to iconify.
    std::set<Window> hideOthersAndWatch() {
        // Requests to iconify go to the root as client messages, which this mask receives. It also
        // brings news of windows made or mapped, so the loop below has to filter.
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        // The server must know of the selection and of the test's properties before the platform
        // acts, as requests on two connections have no order between them.
        XSync(m_display, False);
        hideOtherApplications();
        // SDL's connection is shared with SDL itself, so direct use of it goes between its lock
        // and unlock functions.
        m_info.info.x11.lock_func();
        XSync(m_info.info.x11.display, False);
        m_info.info.x11.unlock_func();
        // The first sync made the server handle the platform's requests; this one brings the
        // events they caused into this connection's queue, so XPending sees them all.
        XSync(m_display, False);
        std::set<Window> iconified;
        const Atom changeState = atom("WM_CHANGE_STATE");
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == changeState &&
                event.xclient.data.l[0] == IconicState) {
                // The insert fails for a window already in the set, so a second request for the
                // same window fails the test.
                EXPECT_TRUE(iconified.insert(event.xclient.window).second);
            }
        }
        return iconified;
    }

    // The game's own top-level window; the compatibility library leaves wmwindow at 0 and
    // gives it as window.
    Window game() const {
        return m_info.info.x11.wmwindow != 0 ? m_info.info.x11.wmwindow : m_info.info.x11.window;
    }

    Display* m_display = nullptr;
    Window m_root = 0;
    SDL_SysWMinfo m_info;
    X11Platform m_platform;
    std::vector<Window> m_made;
};

TEST_F(HideOthers, IconifiesTheOtherClientsOfThisDesktopOnly) {
    const Window a = makeWindow();
    const Window b = makeWindow();
    const Window c = makeWindow();
    // The current desktop is set to 0 below, so c is elsewhere and must be left alone. Windows a
    // and b have no desktop property and are expected to count as being here.
    setCardinal(c, "_NET_WM_DESKTOP", 1);
    const Window d = makeWindow();
    setType(d, "_NET_WM_WINDOW_TYPE_DOCK");
    const Window e = makeWindow();
    setType(e, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const Window everywhere = makeWindow();
    // In EWMH this value means that the window shows on all desktops, so it must be iconified too.
    setCardinal(everywhere, "_NET_WM_DESKTOP", 0xFFFFFFFFul);
    const Window here = makeWindow();
    setCardinal(here, "_NET_WM_DESKTOP", 0);
    // A client that has gone while the list still names it.
    const Window gone = makeWindow();
    // A request that names a destroyed window raises an X error, and Xlib's default handler ends
    // the process on it, so the platform has to cope with that.
    XDestroyWindow(m_display, gone);
    m_made.pop_back();
    listClients({a, b, c, d, e, everywhere, here, gone, game()});
    setCardinal(m_root, "_NET_CURRENT_DESKTOP", 0);

    // Of the nine windows listed, four go. The one on desktop 1, the dock, the desktop window, the
    // destroyed one and the game's own stay out.
    EXPECT_EQ(hideOthersAndWatch(), (std::set<Window>{a, b, everywhere, here}));
}

TEST_F(HideOthers, OnAnotherDesktopTheOthersOfThatDesktopGo) {
    const Window a = makeWindow();
    setCardinal(a, "_NET_WM_DESKTOP", 0);
    const Window b = makeWindow();
    setCardinal(b, "_NET_WM_DESKTOP", 2);
    listClients({a, b, game()});
    setCardinal(m_root, "_NET_CURRENT_DESKTOP", 2);
    // With desktop 2 current, b matches and a, on desktop 0, does not: desktop 0 has no special
    // place.
    EXPECT_EQ(hideOthersAndWatch(), (std::set<Window>{b}));
}

TEST_F(HideOthers, WithoutTheClientListNothingIsTouched) {
    makeWindow();
    makeWindow();
    setCardinal(m_root, "_NET_CURRENT_DESKTOP", 0);
    // Two mapped windows exist, but no list names them, so the platform must not look for clients
    // in another way, such as among the root's children.
    EXPECT_TRUE(hideOthersAndWatch().empty());
    // An empty list asks for nothing either.
    listClients({});
    EXPECT_TRUE(hideOthersAndWatch().empty());
}

} // namespace
