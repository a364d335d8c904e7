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
    const bool there = m_havePosition && x == m_x && y == m_y;
    if (m_placeAsked) {
        // Until the window manager has put the window where the game asked,
        // the window stands where it was mapped or where it was before: that
        // place is nobody's choice.
        if (!there && m_app.getTicks() - m_placeAskedAt < kPlaceGraceMs) {
            return;
        }
        m_placeAsked = false;
    }
    if (there) {
        return;
    }
    // Moved by the player (or placed by the window manager, which is as good
    // as the player's choice): sizes are fitted around this place from now on.
    m_x = x;
    m_y = y;
    m_homeX = x;
    m_homeY = y;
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
    m_homeX = m_x;
    m_homeY = m_y;
    m_havePosition = true;
    ask();
    // A size set after it in the same pass goes first (placePending).
    m_placeDue = true;
}

void WindowPlacement::setPresetSize(const WindowPreset& preset) {
    m_app.setFullScreenFlag(false);
    m_app.setWindowSize(
        Vector3(static_cast<float>(preset.width), static_cast<float>(preset.height), 0.0f));
}

void WindowPlacement::fitSize(int& width, int& height) {
    // A window taller than the screen, or one that runs past its edge,
    // would lose its bottom. A full-screen window stands on the monitor the
    // window comes back to.
    int areaX = 0;
    int areaY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    if (!m_windowOpen || m_displayLost ||
        !m_platform.getUsableArea(areaX, areaY, areaWidth, areaHeight)) {
        return;
    }
    fitWindowPreset(width, height, areaWidth, areaHeight);
    remember();
    if (!m_havePosition) {
        if (!m_platformFullScreen) {
            // The window manager places a window of a size that fits.
            return;
        }
        // A run that started full screen leaves it for the top-left of the
        // work area on the full screen's monitor, where the window's own
        // place would bring it the next time.
        m_homeX = areaX;
        m_homeY = areaY;
        m_havePosition = true;
    }
    int x = m_homeX;
    int y = m_homeY;
    keepWindowInside(x, y, width, height, areaX, areaY, areaWidth, areaHeight);
    if (x != m_x || y != m_y) {
        m_x = x;
        m_y = y;
        ask();
        m_placeDue = true;
    }
}

void WindowPlacement::placePending() {
    if (!m_placeDue) {
        return;
    }
    m_placeDue = false;
    // A full-screen window stays on its monitor; the place is for the window
    // that comes back when full screen is left.
    if (m_windowOpen && !m_displayLost && !m_platformFullScreen) {
        m_platform.setWindowPosition(m_x, m_y);
    }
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
        // After the resize the mode asked for: the window manager answers
        // this move with the new size.
        m_platform.setWindowPosition(m_x, m_y);
        if (newWindow) {
            ask();
        }
    }
    m_placeDue = false;
}
