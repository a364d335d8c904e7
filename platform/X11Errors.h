#pragma once

// X protocol errors never end the program. Xlib's own handler prints the error and exits, and
// under SDL2 that exit re-enters Xlib from its exit hooks and spins for ever; SDL 1.2 passes
// errors it does not expect on to that handler. The program's handler writes the first error of
// each kind (request and error code) to stderr once and goes on: the request that failed has no
// effect, and what the program asked for it stays undone. Installed after every video start,
// since SDL puts its own in place then. A lost connection is Xlib's other handler
// (X11Platform::watchDisplay), which saves and ends the program.
//
// A request whose answer the program reads (a readback) checks that the server took it:
// X11RequestCheck notes the errors of the requests made on one connection between its
// construction and failed(), so the readback fails instead of reading garbage.
//
// Connections are passed untyped so that this header needs no X11.

// Puts the program's handler of protocol errors in place on every connection.
void installX11ErrorHandler();

// How many protocol errors have reached the program's handler since it started; for tests.
unsigned long x11ErrorCount();

// Main thread; checks may nest (an inner one sees only its own requests).
class X11RequestCheck {
public:
    // Waits for the replies to what was asked before, which are not this check's.
    explicit X11RequestCheck(void* display);
    ~X11RequestCheck();
    X11RequestCheck(const X11RequestCheck&) = delete;
    X11RequestCheck& operator=(const X11RequestCheck&) = delete;

    // Waits for the server to answer everything asked since construction; true when it refused
    // any of it.
    bool failed();

    // Called by the handler for an error on display at that request serial.
    void noteError(void* display, unsigned long serial);

private:
    void* m_display;
    unsigned long m_firstSerial;
    bool m_failed = false;
    X11RequestCheck* m_outer;
    // The handler in place before the check, put back after it.
    void* m_previous = nullptr;
};
