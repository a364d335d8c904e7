/*
 * Fetches the clipboard's text from whichever X client owns it, through a request and an answering
 * event. readX11Clipboard() opens a connection and a window to receive the answer, then has
 * convert() ask for UTF-8 and, if that is refused, for Latin-1. Both attempts draw on one
 * deadline, and gaveUp tells a refusal, which is worth a second attempt, from a failure that ends
 * the call.
 */
#include "platform/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <string>
#include <time.h>

namespace {

constexpr long kMaxBytes = 64 * 1024;

// Monotonic, so setting the system clock neither stretches nor cuts a wait.
long nowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Waits for the owner's answer to a conversion; false on time-out.
bool waitForSelection(Display* display, Window window, long deadline, XEvent& reply) {
    for (;;) {
        // The queue is emptied before poll(): an event Xlib has already read from the socket would
        // not wake it.
        while (XPending(display) > 0) {
            XNextEvent(display, &reply);
            if (reply.type == SelectionNotify && reply.xselection.requestor == window) {
                return true;
            }
        }
        // Worked out afresh each round, so unrelated events or an interrupted poll() do not extend
        // the wait.
        const long left = deadline - nowMs();
        if (left <= 0) {
            return false;
        }
        pollfd descriptor = {ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(left));
    }
}

std::string latin1ToUtf8(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
        } else {
            // Two bytes hold any value from 0x80 up: 0xE9 becomes 0xC3 0xA9.
            result += static_cast<char>(0xC0 | (byte >> 6));
            result += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return result;
}

// Cut to at most kMaxBytes without splitting a UTF-8 sequence.
std::string capped(std::string text) {
    if (static_cast<long>(text.size()) <= kMaxBytes) {
        return text;
    }
    size_t end = static_cast<size_t>(kMaxBytes);
    // text[end] is the first byte dropped. With a two-byte character at 65535 and 65536, end steps
    // back to 65535 and the whole character goes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

// One conversion to target; false when the owner refused it or did not answer.
bool convert(Display* display, Window window, Atom target, long deadline, std::string& text,
             bool& gaveUp) {
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom property = XInternAtom(display, "BLOOPLAND_CLIPBOARD", False);
    XConvertSelection(display, clipboard, target, property, window, CurrentTime);
    XFlush(display);
    XEvent reply;
    if (!waitForSelection(display, window, deadline, reply)) {
        gaveUp = true;
        return false;
    }
    // The owner cannot supply this target; gaveUp stays false, so the caller may try another.
    if (reply.xselection.property == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units: 65536 / 4 + 1 = 16385, or up to 65540 bytes, a little over
    // the cap so that capped() makes the cut.
    const int status =
        XGetWindowProperty(display, window, property, 0, kMaxBytes / 4 + 1, True, AnyPropertyType,
                           &type, &format, &count, &remaining, &data);
    if (status != Success) {
        return false;
    }
    const Atom incr = XInternAtom(display, "INCR", False);
    if (type == incr || format != 8) {
        // Too large to come in one piece: not worth the wait for a text box.
        if (data != nullptr) {
            XFree(data);
        }
        gaveUp = true;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
    if (target == XA_STRING) {
        text = latin1ToUtf8(text);
    }
    // Capped after the conversion, which can double the length.
    text = capped(text);
    return true;
}

} // namespace

String readX11Clipboard(int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return String();
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None) {
        XCloseDisplay(display);
        return String();
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const long deadline = nowMs() + timeoutMs;
    std::string text;
    bool gaveUp = false;
    bool ok = convert(display, window, XInternAtom(display, "UTF8_STRING", False), deadline, text,
                      gaveUp);
    if (!ok && !gaveUp) {
        ok = convert(display, window, XA_STRING, deadline, text, gaveUp);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return ok ? String(text.c_str(), static_cast<uint32_t>(text.size())) : String();
}
