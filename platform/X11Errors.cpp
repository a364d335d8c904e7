#include "platform/X11Errors.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace {

// One bit for each pair of request code and error code, set once the pair has been written.
constexpr size_t kKinds = 256 * 256;
std::atomic<uint32_t> g_written[kKinds / 32];
std::atomic<unsigned long> g_errors{0};

// The innermost check of the thread; errors arrive on the thread that waits for them.
thread_local X11RequestCheck* t_check = nullptr;

// Whether this is the first error of its kind, marking it seen.
bool firstOfKind(unsigned requestCode, unsigned errorCode) {
    const size_t kind = (requestCode & 0xffu) << 8 | (errorCode & 0xffu);
    const uint32_t bit = 1u << (kind % 32);
    return (g_written[kind / 32].fetch_or(bit) & bit) == 0;
}

// Writes the error in Xlib's words: the request's name (core requests are named in Xlib's
// database; an extension's show their major and minor codes) and the error's text. Both are
// read locally, without a request to the server.
void writeError(Display* display, const XErrorEvent& error) {
    char request[80] = "";
    char number[16];
    std::snprintf(number, sizeof(number), "%u", unsigned(error.request_code));
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof(request));
    char text[160] = "";
    XGetErrorText(display, error.error_code, text, sizeof(text));
    std::fprintf(
        stderr, "Bloopland: the X server refused request %u.%u%s%s%s: error %u (%s); going on\n",
        unsigned(error.request_code), unsigned(error.minor_code), request[0] != '\0' ? " (" : "",
        request, request[0] != '\0' ? ")" : "", unsigned(error.error_code), text);
    std::fflush(stderr);
}

int onProtocolError(Display* display, XErrorEvent* error) {
    g_errors.fetch_add(1);
    if (t_check != nullptr) {
        t_check->noteError(display, error->serial);
    }
    if (firstOfKind(error->request_code, error->error_code)) {
        writeError(display, *error);
    }
    return 0;
}

} // namespace

void installX11ErrorHandler() {
    XSetErrorHandler(onProtocolError);
}

unsigned long x11ErrorCount() {
    return g_errors.load();
}

X11RequestCheck::X11RequestCheck(void* display)
    : m_display(display), m_firstSerial(0), m_outer(t_check) {
    Display* const connection = static_cast<Display*>(display);
    XSync(connection, False);
    m_firstSerial = NextRequest(connection);
    t_check = this;
    // Before the first video start, or in a program without the platform, another handler may
    // be in place; the check's own errors reach this one.
    m_previous = reinterpret_cast<void*>(XSetErrorHandler(onProtocolError));
}

X11RequestCheck::~X11RequestCheck() {
    XSync(static_cast<Display*>(m_display), False);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(m_previous));
    t_check = m_outer;
}

bool X11RequestCheck::failed() {
    XSync(static_cast<Display*>(m_display), False);
    return m_failed;
}

void X11RequestCheck::noteError(void* display, unsigned long serial) {
    if (display == m_display && serial >= m_firstSerial) {
        m_failed = true;
    }
    if (m_outer != nullptr) {
        m_outer->noteError(display, serial);
    }
}
