#include "platform/X11Platform.h"

#include "platform/UrlOpener.h"
#include "platform/X11Alert.h"
#include "platform/X11Clipboard.h"
#include "platform/X11HideOthers.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
constexpr int kClipboardTimeoutMs = 500;

// SDL's X connection and windows, held under SDL's display lock for the
// lifetime of the object.
class LockedWindow {
public:
    LockedWindow() {
        SDL_VERSION(&m_info.version);
        m_valid = SDL_GetWMInfo(&m_info) > 0 && m_info.subsystem == SDL_SYSWM_X11 &&
                  m_info.info.x11.display != nullptr && m_info.info.x11.wmwindow != 0;
        if (m_valid) {
            m_info.info.x11.lock_func();
        }
    }
    ~LockedWindow() {
        if (m_valid) {
            XFlush(m_info.info.x11.display);
            m_info.info.x11.unlock_func();
        }
    }
    LockedWindow(const LockedWindow&) = delete;
    LockedWindow& operator=(const LockedWindow&) = delete;

    bool valid() const { return m_valid; }
    Display* display() const { return m_info.info.x11.display; }
    Window window() const { return m_info.info.x11.wmwindow; }

private:
    SDL_SysWMinfo m_info;
    bool m_valid = false;
};

DisplayLostFunction g_onDisplayLost = nullptr;

// Xlib calls this when a connection breaks (the server ended, the session
// closed) and ends the process if it returns. Whatever called Xlib cannot go
// on, so this never returns either.
int onBrokenConnection(Display*) {
    const int error = errno;
    if (g_onDisplayLost != nullptr) {
        g_onDisplayLost();
    }
    std::fprintf(stderr, "Bloopland: the connection to the display was lost (%s)\n",
                 std::strerror(error));
    std::fflush(stderr);
    std::_Exit(1);
}

void setNextWindowPosition(int x, int y) {
    char text[64];
    std::snprintf(text, sizeof(text), "%d,%d", x, y);
    setenv("SDL_VIDEO_WINDOW_POS", text, 1);
}

struct MonitorArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

bool contains(const MonitorArea& area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// The monitor holding (x, y), else the first monitor, else the whole screen.
bool monitorAt(int x, int y, MonitorArea& result) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    result.x = 0;
    result.y = 0;
    result.width = DisplayWidth(display, DefaultScreen(display));
    result.height = DisplayHeight(display, DefaultScreen(display));
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
        bool haveFirst = false;
        MonitorArea first;
        for (int i = 0; resources != nullptr && i < resources->ncrtc; ++i) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
            if (crtc == nullptr) {
                continue;
            }
            if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
                MonitorArea area;
                area.x = crtc->x;
                area.y = crtc->y;
                area.width = static_cast<int>(crtc->width);
                area.height = static_cast<int>(crtc->height);
                if (!haveFirst) {
                    first = area;
                    haveFirst = true;
                }
                if (contains(area, x, y)) {
                    first = area;
                    XRRFreeCrtcInfo(crtc);
                    break;
                }
            }
            XRRFreeCrtcInfo(crtc);
        }
        if (resources != nullptr) {
            XRRFreeScreenResources(resources);
        }
        if (haveFirst) {
            result = first;
        }
    }
    XCloseDisplay(display);
    return result.width > 0 && result.height > 0;
}

} // namespace

void X11Platform::setTitle(const String& title) {
    SDL_WM_SetCaption(title.c_str(), title.c_str());
}

void X11Platform::hideApplication() {
    SDL_WM_IconifyWindow();
}

void X11Platform::hideOtherApplications() {
    LockedWindow window;
    if (window.valid()) {
        iconifyOtherX11Clients(window.display(), window.window());
    }
}

void X11Platform::hideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_GrabInput(SDL_GRAB_ON);
}

void X11Platform::showCursor() {
    SDL_WM_GrabInput(SDL_GRAB_OFF);
    SDL_ShowCursor(SDL_ENABLE);
}

void X11Platform::warpMouse(int x, int y) {
    if (SDL_GetVideoSurface() != nullptr) {
        SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
    }
}

void X11Platform::getWindowPosition(int& x, int& y) {
    x = 0;
    y = 0;
    LockedWindow window;
    if (!window.valid()) {
        return;
    }
    Window child = 0;
    XTranslateCoordinates(window.display(), window.window(), DefaultRootWindow(window.display()), 0,
                          0, &x, &y, &child);
}

void X11Platform::setWindowPosition(int x, int y) {
    // A place remembered from another monitor layout could leave the window
    // where nobody sees it: it comes back onto a monitor.
    MonitorArea monitor;
    if (monitorAt(x, y, monitor) && !contains(monitor, x, y)) {
        x = monitor.x;
        y = monitor.y;
    }
    // A window created later (after a switch to or from full screen) is
    // placed by SDL from this variable.
    setNextWindowPosition(x, y);
    LockedWindow window;
    if (window.valid()) {
        XMoveWindow(window.display(), window.window(), x, y);
    }
}

void X11Platform::enterFullScreen(int& width, int& height) {
    int centreX = 0;
    int centreY = 0;
    if (const SDL_Surface* surface = SDL_GetVideoSurface()) {
        getWindowPosition(centreX, centreY);
        centreX += surface->w / 2;
        centreY += surface->h / 2;
    }
    MonitorArea monitor;
    if (!monitorAt(centreX, centreY, monitor)) {
        return;
    }
    width = monitor.width;
    height = monitor.height;
    m_fullScreenX = monitor.x;
    m_fullScreenY = monitor.y;
    setNextWindowPosition(monitor.x, monitor.y);
}

void X11Platform::showFullScreen() {
    LockedWindow window;
    if (!window.valid()) {
        return;
    }
    Display* display = window.display();
    XMoveWindow(display, window.window(), m_fullScreenX, m_fullScreenY);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Read by a window manager that maps the window later...
    XChangeProperty(display, window.window(), state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&fullScreen), 1);
    // ...and asked of one that manages it already.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.window();
    event.xclient.message_type = state;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // _NET_WM_STATE_ADD
    event.xclient.data.l[1] = static_cast<long>(fullScreen);
    event.xclient.data.l[3] = 1; // a normal application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Platform::setContentAspectRatio(int width, int height) {
    LockedWindow window;
    if (!window.valid() || width <= 0 || height <= 0) {
        return;
    }
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) {
        return;
    }
    long supplied = 0;
    // Kept: whatever SDL itself wrote at this set-mode.
    XGetWMNormalHints(window.display(), window.window(), hints, &supplied);
    hints->flags |= PAspect | PMinSize | PWinGravity;
    hints->flags &= ~PMaxSize;
    hints->min_aspect.x = width;
    hints->min_aspect.y = height;
    hints->max_aspect.x = width;
    hints->max_aspect.y = height;
    hints->min_width = kMinWidth;
    hints->min_height = kMinHeight;
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(window.display(), window.window(), hints);
    XFree(hints);
}

void X11Platform::showMessageBox(const String& title, const String& text) {
    // Tests and scripts ask for the terminal only: a window would hold them
    // until someone clicks it.
    const char* mode = std::getenv("BLOOPLAND_ALERTS");
    if (mode != nullptr && std::strcmp(mode, "stderr") == 0) {
        return;
    }
    unsigned long parent = 0;
    if (SDL_GetVideoSurface() != nullptr) {
        LockedWindow window;
        if (window.valid()) {
            parent = window.window();
        }
    }
    showX11Alert(title, text, parent);
}

String X11Platform::getClipboardText() {
    return readX11Clipboard(kClipboardTimeoutMs);
}

void X11Platform::openUrl(const String& url) {
    // Hidden later, and only once something has come up in front.
    spawnUrlOpener(url, clockMs());
}

void X11Platform::frame() {
    // A second browser window hides nothing more: the game is iconified once.
    if (reapUrlOpeners(clockMs()) > 0) {
        hideApplication();
    }
}

uint32_t X11Platform::clockMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void X11Platform::watchDisplay(DisplayLostFunction onLost) {
    g_onDisplayLost = onLost;
    XSetIOErrorHandler(onBrokenConnection);
}
