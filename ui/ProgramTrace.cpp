#include "ui/ProgramTrace.h"

#include "app/Application.h"
#include "app/GameState.h"
#include "app/LoadingActivator.h"
#include "graphics/Graphics.h"
#include "settings/Preferences.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

constexpr size_t kLineSize = 256;

// Set by the first use, from the environment, or by a test.
bool g_fdKnown = false;
int g_fd = -1;
// The line about a picture still being drawn, written once that picture is shown.
const char* g_heldEvent = nullptr;
int g_heldId = -1;

int fdFromEnvironment() {
    const char* text = std::getenv("BLOOPLAND_TRACE_FD");
    if (text == nullptr || *text == '\0') {
        return -1;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 65535) {
        return -1;
    }
    return static_cast<int>(value);
}

int traceFd() {
    if (!g_fdKnown) {
        g_fd = fdFromEnvironment();
        g_fdKnown = true;
    }
    return g_fd;
}

// One write per line, so lines of a pipe reader never interleave; a closed
// descriptor only loses the trace. length is what snprintf gave: a line cut
// short keeps its end of line.
void writeLine(int fd, char (&line)[kLineSize], int length) {
    if (length <= 0) {
        return;
    }
    if (static_cast<size_t>(length) >= kLineSize) {
        length = static_cast<int>(kLineSize) - 1;
        line[length - 1] = '\n';
    }
    ssize_t written;
    do {
        written = ::write(fd, line, static_cast<size_t>(length));
    } while (written < 0 && errno == EINTR);
}

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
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
    char line[kLineSize];
    const long long ns = nowNs();
    const int length = id >= 0 ? std::snprintf(line, sizeof line, "%lld %s %d\n", ns, event, id)
                               : std::snprintf(line, sizeof line, "%lld %s\n", ns, event);
    writeLine(fd, line, length);
}

void ProgramTrace::writeWhenShown(const char* event, int id) {
    if (traceFd() < 0) {
        return;
    }
    g_heldEvent = event;
    g_heldId = id;
}

void ProgramTrace::frameShown() {
    if (g_heldEvent != nullptr) {
        write(g_heldEvent, g_heldId);
        g_heldEvent = nullptr;
    }
    write("frame");
}

void ProgramTrace::writeAt(const char* event, int x, int y) {
    const int fd = traceFd();
    if (fd < 0) {
        return;
    }
    char line[kLineSize];
    writeLine(fd, line, std::snprintf(line, sizeof line, "%lld %s %d %d\n", nowNs(), event, x, y));
}

void ProgramTrace::writePlace(const char* kind, Graphics* graphics, float logicalX, float logicalY,
                              const String& title) {
    const int fd = traceFd();
    if (fd < 0 || graphics == nullptr) {
        return;
    }
    int x = 0;
    int y = 0;
    windowPixel(graphics, logicalX, logicalY, x, y);
    char line[kLineSize];
    writeLine(
        fd, line,
        std::snprintf(line, sizeof line, "%lld %s %d %d %s\n", nowNs(), kind, x, y, title.c_str()));
}

void ProgramTrace::writeButton(Graphics* graphics, const BWDialog* dialog, const BWButton* button) {
    if (!enabled()) {
        return;
    }
    const Vector3 offset = dialog != nullptr ? dialog->getContentOffset() : Vector3(0, 0, 0);
    const Vector3 corner = offset + button->getPosition() - button->getAnchor();
    writePlace("button", graphics, corner.x + button->getWidth() / 2,
               corner.y + button->getHeight() / 2, button->getText());
}

void ProgramTrace::windowPixel(Graphics* graphics, float logicalX, float logicalY, int& x, int& y) {
    const float s = graphics->getScale();
    const Vector3 offset = graphics->getViewportOffset();
    x = static_cast<int>(logicalX / s + offset.x);
    y = static_cast<int>(logicalY / s + offset.y);
}

void ProgramTrace::setDescriptor(int fd) {
    g_fd = fd;
    g_fdKnown = true;
    g_heldEvent = nullptr;
}

namespace {

// Draws nothing; the first time it is drawn after arm() it hands over the
// "present" line of that screen, to be written once that picture is shown:
// a script that reads the window on the line must find the screen there. A
// screen adds it last when it enters, so it is the newest handler and always
// drawn.
class TracePresentMarker : public DrawHandler {
public:
    void arm(int id) {
        m_id = id;
        m_armed = true;
    }
    bool draw(Application*, Graphics*) override {
        if (m_armed) {
            m_armed = false;
            ProgramTrace::writeWhenShown("present", m_id);
        }
        return false;
    }

private:
    int m_id = -1;
    bool m_armed = false;
};

} // namespace

ScreenTraceWatcher::~ScreenTraceWatcher() = default;

void ScreenTraceWatcher::update(Application* app, uint32_t) {
    Preferences* preferences = app->getPreferences();
    GameState* current = preferences != nullptr ? preferences->getCurrentState() : nullptr;
    if (current == nullptr || current == m_last || LoadingActivator::getPending() != nullptr) {
        return;
    }
    m_last = current;
    ProgramTrace::write("enter", current->getId());
    if (m_marker) {
        app->removeDrawHandler(m_marker.get());
    }
    const RefPtr<TracePresentMarker> marker =
        RefPtr<TracePresentMarker>::adopt(new TracePresentMarker());
    marker->arm(current->getId());
    m_marker = marker;
    app->addDrawHandler(m_marker.get());
}

void ScreenTraceWatcher::stop(Application* app) {
    if (m_marker) {
        app->removeDrawHandler(m_marker.get());
        m_marker = nullptr;
    }
    app->removeUpdateHandler(this);
}
