#include "platform/X11Platform.h"

#include "platform/UrlOpener.h"
#include "platform/X11Alert.h"
#include "platform/X11Clipboard.h"
#include "platform/X11Errors.h"
#include "platform/X11HideOthers.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <vector>

namespace {

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
constexpr int kClipboardTimeoutMs = 500;
// A window manager answers a request for a window's frame at once; one that
// is not there never does.
constexpr long kFrameAnswerMs = 500;
// More atoms than any window manager lists as supported.
constexpr long kMostSupported = 1024;

// SDL's X connection and windows, held under SDL's display lock for the
// lifetime of the object. The window is the top-level one the window manager
// manages: SDL 1.2 draws into a child of it (wmwindow is the top), while
// sdl12-compat has a single window and gives wmwindow as 0.
class LockedWindow {
public:
    LockedWindow() {
        SDL_VERSION(&m_info.version);
        m_valid = SDL_GetWMInfo(&m_info) > 0 && m_info.subsystem == SDL_SYSWM_X11 &&
                  m_info.info.x11.display != nullptr;
        m_window =
            m_info.info.x11.wmwindow != 0 ? m_info.info.x11.wmwindow : m_info.info.x11.window;
        m_valid = m_valid && m_window != 0;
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
    Window window() const { return m_window; }
    // The window SDL draws in: inside the managed one on SDL 1.2, the same one on sdl12-compat.
    Window inner() const { return m_info.info.x11.window; }

private:
    SDL_SysWMinfo m_info;
    Window m_window = 0;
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
    // Xlib calls this for a server that closed the connection too, with no
    // system error to tell: "Success" is no reason.
    if (error != 0) {
        std::fprintf(stderr, "Bloopland: the connection to the display was lost (%s)\n",
                     std::strerror(error));
    } else {
        std::fprintf(stderr, "Bloopland: the connection to the display was lost\n");
    }
    std::fflush(stderr);
    std::_Exit(1);
}

// The 32-bit items of a property of the type given, up to most of them; empty when it is missing
// or of another type.
std::vector<long> readItems(Display* display, Window window, Atom property, Atom wantedType,
                            long most) {
    std::vector<long> values;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, most, False, wantedType, &type, &format,
                           &items, &after, &data) != Success ||
        data == nullptr) {
        return values;
    }
    if (type == wantedType && format == 32) {
        // Format 32 items are longs on the client side, whatever their width.
        const long* read = reinterpret_cast<const long*>(data);
        values.assign(read, read + items);
    }
    XFree(data);
    return values;
}

// A property of 32-bit items: up to count of them, false unless all are there.
bool readCardinals(Display* display, Window window, const char* name, long* values, long count) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return false;
    }
    const std::vector<long> read = readItems(display, window, property, XA_CARDINAL, count);
    if (read.size() != static_cast<size_t>(count)) {
        return false;
    }
    std::copy(read.begin(), read.end(), values);
    return true;
}

// Whether the window manager lists the atom named among what it supports.
bool supports(Display* display, const char* name) {
    const Atom wanted = XInternAtom(display, name, True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    if (wanted == None || supported == None) {
        return false;
    }
    const std::vector<long> atoms =
        readItems(display, DefaultRootWindow(display), supported, XA_ATOM, kMostSupported);
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(wanted)) != atoms.end();
}

// The frame (left, right, top, bottom) an EWMH window manager will put
// around a new window, asked of it for a window of this connection's own
// that is never mapped. False when no manager answers in time.
bool askFrameExtents(Display* display, long* extents) {
    if (!supports(display, "_NET_REQUEST_FRAME_EXTENTS")) {
        return false;
    }
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    const Window probe =
        XCreateWindow(display, root, 0, 0, kMinWidth, kMinHeight, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWEventMask, &attributes);
    const Atom answer = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    bool found = false;
    for (;;) {
        while (!found && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            found = event.type == PropertyNotify && event.xproperty.atom == answer &&
                    readCardinals(display, probe, "_NET_FRAME_EXTENTS", extents, 4);
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long waited =
            (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (found || waited >= kFrameAnswerMs) {
            break;
        }
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(kFrameAnswerMs - waited));
    }
    XDestroyWindow(display, probe);
    return found;
}

// The work area of the current desktop (the screen less the panels), as an
// EWMH window manager lists it.
bool readWorkArea(Display* display, int& x, int& y, int& width, int& height) {
    const Window root = DefaultRootWindow(display);
    long desktop = 0;
    if (!readCardinals(display, root, "_NET_CURRENT_DESKTOP", &desktop, 1)) {
        desktop = 0;
    }
    if (desktop < 0 || desktop > 255) {
        return false;
    }
    long areas[4 * 256] = {};
    const long count = 4 * (desktop + 1);
    if (!readCardinals(display, root, "_NET_WORKAREA", areas, count)) {
        // Some managers list one area only, for every desktop.
        if (!readCardinals(display, root, "_NET_WORKAREA", areas, 4)) {
            return false;
        }
        desktop = 0;
    }
    const long* area = areas + 4 * desktop;
    x = static_cast<int>(area[0]);
    y = static_cast<int>(area[1]);
    width = static_cast<int>(area[2]);
    height = static_cast<int>(area[3]);
    return width > 0 && height > 0;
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
    m_holdPointer = true;
    holdPointer();
}

void X11Platform::showCursor() {
    m_holdPointer = false;
    if (m_sdlGrab) {
        SDL_WM_GrabInput(SDL_GRAB_OFF);
        m_sdlGrab = false;
    }
    if (m_pointerHeld) {
        m_pointerHeld = false;
        LockedWindow window;
        if (window.valid()) {
            XUngrabPointer(window.display(), CurrentTime);
        }
    }
    SDL_ShowCursor(SDL_ENABLE);
}

void X11Platform::holdPointer() {
    // SDL's own grab takes the keyboard as well, and with it the desktop's
    // keys; the pointer alone is confined here. Motion still arrives as SDL
    // reports it, absolute, and the game warps back after each.
    LockedWindow window;
    if (!window.valid() || window.inner() == 0) {
        SDL_WM_GrabInput(SDL_GRAB_ON);
        m_sdlGrab = true;
        return;
    }
    // Refused while the window manager holds the pointer (a drag of a frame)
    // or the window is not yet viewable: frame() asks again.
    m_pointerHeld = XGrabPointer(window.display(), window.inner(), True, 0, GrabModeAsync,
                                 GrabModeAsync, window.inner(), None, CurrentTime) == GrabSuccess;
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
    X11RequestCheck check(window.display());
    if (!XTranslateCoordinates(window.display(), window.window(),
                               DefaultRootWindow(window.display()), 0, 0, &x, &y, &child) ||
        check.failed()) {
        x = 0;
        y = 0;
    }
    if (m_windowed) {
        // Kept for placing a window still to come, which the window manager
        // places by its frame; a full-screen window has none.
        long extents[4] = {};
        if (readCardinals(window.display(), window.window(), "_NET_FRAME_EXTENTS", extents, 4)) {
            m_frameLeft = static_cast<int>(extents[0]);
            m_frameRight = static_cast<int>(extents[1]);
            m_frameTop = static_cast<int>(extents[2]);
            m_frameBottom = static_cast<int>(extents[3]);
            m_frameKnown = true;
        }
    }
}

bool X11Platform::getWindowSize(int& width, int& height) {
    LockedWindow window;
    XWindowAttributes attributes;
    if (!window.valid() || !XGetWindowAttributes(window.display(), window.window(), &attributes)) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool X11Platform::getUsableArea(int& x, int& y, int& width, int& height) {
    getWindowPosition(x, y);
    if (!m_frameKnown) {
        // No window of this run has been windowed yet (it started full
        // screen): the frame to come is asked of the window manager, so that
        // the first window fits as well as the next.
        m_frameKnown = true;
        estimateFrame();
    }
    MonitorArea monitor;
    if (!monitorAt(x, y, monitor)) {
        return false;
    }
    LockedWindow window;
    if (!window.valid()) {
        return false;
    }
    int left = monitor.x;
    int top = monitor.y;
    int right = monitor.x + monitor.width;
    int bottom = monitor.y + monitor.height;
    int areaX = 0;
    int areaY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    if (readWorkArea(window.display(), areaX, areaY, areaWidth, areaHeight)) {
        // The area spans every monitor; the window's own monitor bounds it.
        left = std::max(left, areaX);
        top = std::max(top, areaY);
        right = std::min(right, areaX + areaWidth);
        bottom = std::min(bottom, areaY + areaHeight);
    }
    x = left + m_frameLeft;
    y = top + m_frameTop;
    width = right - left - m_frameLeft - m_frameRight;
    height = bottom - top - m_frameTop - m_frameBottom;
    return width > 0 && height > 0;
}

void X11Platform::setWindowIcon(int width, int height, const uint32_t* pixels) {
    LockedWindow window;
    if (!window.valid() || width <= 0 || height <= 0 || pixels == nullptr) {
        return;
    }
    // Format 32 items are longs on the client side, whatever their width.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<long> data(2 + count);
    data[0] = width;
    data[1] = height;
    for (size_t i = 0; i < count; ++i) {
        data[2 + i] = static_cast<long>(pixels[i]);
    }
    const Atom icon = XInternAtom(window.display(), "_NET_WM_ICON", False);
    XChangeProperty(window.display(), window.window(), icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

void X11Platform::setWindowPosition(int x, int y) {
    LockedWindow window;
    if (!window.valid()) {
        return;
    }
    // A place remembered from another monitor layout could leave the window
    // where nobody sees it: it comes back onto a monitor.
    MonitorArea monitor;
    if (monitorAt(x, y, monitor) && !contains(monitor, x, y)) {
        x = monitor.x;
        y = monitor.y;
    }
    // No request when the window stands there already: the window manager
    // answers each with a configure notice, which may carry a size just left.
    int nowX = 0;
    int nowY = 0;
    Window child = 0;
    if (XTranslateCoordinates(window.display(), window.window(),
                              DefaultRootWindow(window.display()), 0, 0, &nowX, &nowY, &child) &&
        nowX == x && nowY == y) {
        return;
    }
    XMoveWindow(window.display(), window.window(), x, y);
}

void X11Platform::leaveFullScreen() {
    // The windowed mode to come is a new window, placed once it is up:
    // nothing of the full screen stays to undo.
}

void X11Platform::estimateFrame() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    long extents[4] = {};
    if (askFrameExtents(display, extents)) {
        m_frameLeft = static_cast<int>(extents[0]);
        m_frameRight = static_cast<int>(extents[1]);
        m_frameTop = static_cast<int>(extents[2]);
        m_frameBottom = static_cast<int>(extents[3]);
    }
    XCloseDisplay(display);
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
    m_windowed = false;
    width = monitor.width;
    height = monitor.height;
    m_fullScreenX = monitor.x;
    m_fullScreenY = monitor.y;
}

void X11Platform::showFullScreen() {
    m_windowed = false;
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
    // Asked after every windowed mode: the window is there now.
    m_windowed = true;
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
    if (m_holdPointer && !m_pointerHeld && !m_sdlGrab) {
        holdPointer();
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
    installX11ErrorHandler();
}
