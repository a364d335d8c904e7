/*
 * Asks the window manager to iconify the other clients' windows on the current desktop. The client
 * list is a snapshot, and a window in it may be destroyed before its properties are read, so the
 * work runs under an ErrorTrap. Each window's type and desktop are read first, then the trap is
 * checked, and only then do the filters decide.
 */
#include "platform/X11HideOthers.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <vector>

namespace {

// Longer lists than this are cut: no desktop holds so many windows.
constexpr long kMaxItems = 4096;
constexpr unsigned long kEveryDesktop = 0xFFFFFFFFul;

// File-wide because an Xlib error handler gets no pointer of the caller's. Traps therefore must
// not nest: an inner one would clear what the outer one had noted.
bool g_trapped = false;

int trapError(Display*, XErrorEvent*) {
    g_trapped = true;
    return 0;
}

// Errors raised between construction and destruction are noted instead of
// reaching the program's handler, which would end it. Main thread only.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : m_display(display) {
        // Errors of earlier requests arrive here, while the handler they belong to is still in
        // place.
        XSync(m_display, False);
        g_trapped = false;
        m_previous = XSetErrorHandler(trapError);
    }
    ~ErrorTrap() {
        // Errors still on their way must arrive before the old handler is back, or they would
        // reach it.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether a request since the last call failed; waits for the replies.
    bool failed() {
        XSync(m_display, False);
        const bool failed = g_trapped;
        g_trapped = false;
        return failed;
    }

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
};

// The 32-bit items of a property of that type; empty when it is missing.
std::vector<unsigned long> readItems(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, kMaxItems, False, type, &actualType,
                           &format, &count, &after, &data) != Success) {
        return items;
    }
    if (data != nullptr && actualType == type && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const long* values = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            // Where a long has 64 bits, 0xFFFFFFFF can arrive sign-extended as -1; the mask makes
            // it equal to kEveryDesktop again.
            items.push_back(static_cast<unsigned long>(values[i]) & 0xFFFFFFFFul);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

bool contains(const std::vector<unsigned long>& items, unsigned long value) {
    return std::find(items.begin(), items.end(), value) != items.end();
}

} // namespace

void iconifyOtherX11Clients(Display* display, unsigned long ownWindow) {
    const Window root = DefaultRootWindow(display);
    const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    const Atom currentDesktop = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    const Atom desktopType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    const Atom windowDesktop = XInternAtom(display, "_NET_WM_DESKTOP", False);

    ErrorTrap trap(display);
    const std::vector<unsigned long> clients = readItems(display, root, clientList, XA_WINDOW);
    const std::vector<unsigned long> current =
        readItems(display, root, currentDesktop, XA_CARDINAL);
    for (const unsigned long client : clients) {
        // Matches only if ownWindow is the top-level window the manager lists, not a child inside
        // it.
        if (client == ownWindow) {
            continue;
        }
        const std::vector<unsigned long> types = readItems(display, client, windowType, XA_ATOM);
        const std::vector<unsigned long> desktop =
            readItems(display, client, windowDesktop, XA_CARDINAL);
        // Checked before the filters: a window that has gone gives two empty lists, just like one
        // that lacks both properties, and would pass them.
        if (trap.failed()) {
            continue;
        }
        if (contains(types, dock) || contains(types, desktopType)) {
            continue;
        }
        // A window is skipped only when both desktops are known and differ. With 0 current, a
        // window on 1 is skipped, while one on 0xFFFFFFFF or without the property is iconified.
        if (!current.empty() && !desktop.empty() && desktop[0] != kEveryDesktop &&
            desktop[0] != current[0]) {
            continue;
        }
        // This sends a message to the root window for the window manager to act on; the window
        // itself is not changed here.
        XIconifyWindow(display, client, DefaultScreen(display));
    }
}
