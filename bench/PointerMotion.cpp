/*
 * Holds one X connection for the object's lifetime and sends relative pointer warps over it.
 */
#include "bench/PointerMotion.h"

#include <X11/Xlib.h>

PointerMotion::PointerMotion() : m_display(XOpenDisplay(nullptr)) {}

PointerMotion::~PointerMotion() {
    if (m_display != nullptr) {
        XCloseDisplay(static_cast<Display*>(m_display));
    }
}

void PointerMotion::moveBy(int dx, int dy) {
    if (m_display == nullptr) {
        return;
    }
    Display* const display = static_cast<Display*>(m_display);
    // Without a destination window, the offsets count from the pointer's current position.
    XWarpPointer(display, None, None, 0, 0, 0, 0, dx, dy);
    XFlush(display);
}
