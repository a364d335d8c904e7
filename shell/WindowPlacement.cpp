#include "shell/WindowPlacement.h"

#include "app/Application.h"
#include "core/FatalAlert.h"
#include "platform/Platform.h"

namespace {

constexpr int kMinWindowWidth = 800;
constexpr int kMinWindowHeight = 600;
// How long a place the game asked for may go unseen on the window before the
// window's own place counts again: a window manager places a window within
// moments, or never (a place it will not give).
constexpr uint32_t kPlaceGraceMs = 2000;

// The placement whose window the platform watches for a lost display.
WindowPlacement* g_watching = nullptr;

} // namespace

WindowPlacement::~WindowPlacement() {
    if (g_watching == this) {
        g_watching = nullptr;
    }
}

Vector3 WindowPlacement::position() {
    if (!m_windowOpen || m_displayLost) {
        return Vector3(static_cast<float>(m_x), static_cast<float>(m_y), 0.0f);
    }
    int x = 0;
    int y = 0;
    m_platform.getWindowPosition(x, y);
    if (m_platformFullScreen) {
        return Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
    }
    take(x, y);
    return Vector3(static_cast<float>(m_x), static_cast<float>(m_y), 0.0f);
}

void WindowPlacement::remember() {
    if (m_windowOpen && !m_displayLost && !m_platformFullScreen) {
        int x = 0;
        int y = 0;
        m_platform.getWindowPosition(x, y);
        take(x, y);
    }
}

void WindowPlacement::ask() {
    m_placeAsked = true;
    m_placeAskedAt = m_app.getTicks();
}

void WindowPlacement::take(int x, int y) {
    if (m_placeAsked) {
        // Until the window manager has put the window where the game asked,
        // the window stands where it was mapped or where it was before: that
        // place is nobody's choice.
        const bool there = x == m_x && y == m_y;
        if (!there && m_app.getTicks() - m_placeAskedAt < kPlaceGraceMs) {
            return;
        }
        m_placeAsked = false;
    }
    m_x = x;
    m_y = y;
    m_havePosition = true;
}

void WindowPlacement::watchDisplay() {
    g_watching = this;
    m_platform.watchDisplay(&WindowPlacement::displayLost);
}

void WindowPlacement::displayLost() {
    if (g_watching != nullptr) {
        g_watching->m_displayLost = true;
        g_watching->m_windowOpen = false;
    }
    runFatalExitSaver();
}

void WindowPlacement::setPosition(const Vector3& position) {
    m_x = static_cast<int>(position.x);
    m_y = static_cast<int>(position.y);
    m_havePosition = true;
    ask();
    // A full-screen window stays on its monitor; the place is for the window
    // that comes back when full screen is left.
    if (!m_platformFullScreen) {
        m_platform.setWindowPosition(m_x, m_y);
    }
}

void WindowPlacement::setPresetSize(const WindowPreset& preset) {
    m_app.setFullScreenFlag(false);
    int width = preset.width;
    int height = preset.height;
    // A window taller than the screen, or one that runs past its edge,
    // would lose its bottom.
    int areaX = 0;
    int areaY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    if (m_windowOpen && !m_displayLost &&
        m_platform.getUsableArea(areaX, areaY, areaWidth, areaHeight)) {
        fitWindowPreset(width, height, areaWidth, areaHeight);
        remember();
        int x = m_x;
        int y = m_y;
        keepWindowInside(x, y, width, height, areaX, areaY, areaWidth, areaHeight);
        if (m_havePosition && (x != m_x || y != m_y)) {
            m_app.setWindowPosition(Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
        }
    }
    m_app.setWindowSize(Vector3(static_cast<float>(width), static_cast<float>(height), 0.0f));
}

bool WindowPlacement::takeResize(int& width, int& height) {
    int windowWidth = 0;
    int windowHeight = 0;
    const bool known = m_platform.getWindowSize(windowWidth, windowHeight);
    if (!m_resizes.isPlayers(width, height, known, windowWidth, windowHeight)) {
        return false;
    }
    if (width < kMinWindowWidth || height < kMinWindowHeight) {
        width = kMinWindowWidth;
        height = kMinWindowHeight;
    }
    return true;
}

void WindowPlacement::exposed() {
    // SDL reports a configure notice of the surface's own size as an
    // expose: the window may show the last mode now.
    if (m_resizes.awaitingWindow()) {
        int windowWidth = 0;
        int windowHeight = 0;
        if (m_platform.getWindowSize(windowWidth, windowHeight)) {
            m_resizes.windowSeen(windowWidth, windowHeight);
        }
    }
}

void WindowPlacement::prepareMode(bool fullScreen, bool restart, int& width, int& height) {
    // Where the user left the window, read before a mode change can move it.
    remember();
    if (restart) {
        // The window goes with the video; until the next one is up only the
        // place just read is known.
        m_windowOpen = false;
    }
    if (fullScreen) {
        m_platform.enterFullScreen(width, height);
        return;
    }
    if (m_platformFullScreen) {
        m_platform.leaveFullScreen();
    }
    if (m_havePosition) {
        m_platform.setWindowPosition(m_x, m_y);
    }
}

bool WindowPlacement::modeSet(bool fullScreen, int width, int height) {
    const bool newWindow = !m_windowOpen;
    m_resizes.modeSet(width, height);
    m_windowOpen = true;
    m_platformFullScreen = fullScreen;
    return newWindow;
}

void WindowPlacement::placeAfterMode(bool fullScreen, bool newWindow, int width, int height) {
    if (fullScreen) {
        m_platform.showFullScreen();
        return;
    }
    m_platform.setContentAspectRatio(width, height);
    if (m_havePosition) {
        m_platform.setWindowPosition(m_x, m_y);
        if (newWindow) {
            ask();
        }
    }
}
