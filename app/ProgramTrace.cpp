/*
 * Reads a descriptor number from the environment once and writes timestamped event lines to it. On
 * each update the watcher compares the current state with the one it last reported; on a change it
 * writes "enter" and adds a freshly armed draw handler, whose first draw writes "present". stop()
 * takes both that marker and the watcher itself off the application's lists.
 */
#include "app/ProgramTrace.h"

#include "app/Application.h"
#include "app/GameState.h"
#include "app/LoadingActivator.h"
#include "app/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

int traceFd() {
    static const int fd = [] {
        const char* text = std::getenv("BLOOPLAND_TRACE_FD");
        if (text == nullptr || *text == '\0') {
            return -1;
        }
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        // Trailing text rejects the whole value, so "3x" gives -1 and not 3. A number too big for
        // long comes back from strtol as its limit and fails the range test.
        if (*end != '\0' || value < 0 || value > 65535) {
            return -1;
        }
        return static_cast<int>(value);
    }();
    return fd;
}

} // namespace

bool ProgramTrace::enabled() {
    return traceFd() >= 0;
}

void ProgramTrace::write(const char* event, int id) {
    const int fd = traceFd();
    if (fd < 0) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    char line[96];
    int length = id >= 0 ? std::snprintf(line, sizeof line, "%lld %s %d\n", ns, event, id)
                         : std::snprintf(line, sizeof line, "%lld %s\n", ns, event);
    if (length <= 0) {
        return;
    }
    // A longer event is cut; its line still ends.
    if (length >= static_cast<int>(sizeof line)) {
        // snprintf returns the length it wanted, say 120; the buffer holds 95 characters and the
        // terminator, so 95 bytes go out and the newline replaces the character at index 94.
        length = static_cast<int>(sizeof line) - 1;
        line[length - 1] = '\n';
    }
    // One write per line, so lines of a pipe reader never interleave; a
    // closed descriptor only loses the trace.
    ssize_t written;
    do {
        written = ::write(fd, line, static_cast<size_t>(length));
    } while (written < 0 && errno == EINTR);
}

bool TracePresentMarker::draw(Application*, Graphics*) {
    if (m_armed) {
        m_armed = false;
        ProgramTrace::write("present", m_id);
    }
    return false;
}

ScreenTraceWatcher::~ScreenTraceWatcher() = default;

void ScreenTraceWatcher::update(Application* app, uint32_t) {
    Preferences* preferences = app->getPreferences();
    GameState* current = preferences != nullptr ? preferences->getCurrentState() : nullptr;
    // m_last stays as it is while a switch is pending, so a later pass still sees the change and
    // reports it.
    if (current == nullptr || current == m_last || LoadingActivator::getPending() != nullptr) {
        return;
    }
    m_last = current;
    ProgramTrace::write("enter", current->getId());
    // The old marker comes off before its reference is replaced, so the draw list never holds two
    // of them; if it was not drawn yet, its "present" line is dropped.
    if (m_marker) {
        app->removeDrawHandler(m_marker.get());
    }
    m_marker = RefPtr<TracePresentMarker>::adopt(new TracePresentMarker());
    m_marker->arm(current->getId());
    app->addDrawHandler(m_marker.get());
}

void ScreenTraceWatcher::stop(Application* app) {
    if (m_marker) {
        app->removeDrawHandler(m_marker.get());
        m_marker = nullptr;
    }
    app->removeUpdateHandler(this);
}
