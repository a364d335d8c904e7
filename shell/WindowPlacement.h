#pragma once

// Where the application's window stands and which size it takes: the place
// remembered while it is windowed (window-frame pixels, as the platform
// reports them), put back after each windowed mode and when full screen is
// left; the Window menu's presets fitted to the desktop; and the resize
// notices told apart from a window manager's late answers. One exists per
// application, owned by it; it holds the application and the platform as
// back-references, not owned, and reaches the application only through the
// Application interface, so that a size or place it sets goes the same way
// as one the game sets.
//
// While no window is up (a mode change under way, a mode that failed, the
// display gone) nothing is asked of the display: the windowed place last
// known stands for the window.

#include <cstdint>

#include "core/Vector3.h"
#include "shell/WindowSizing.h"

class Application;
class Platform;

// The sizes of the Window menu, in window pixels, before they are fitted to
// the desktop.
struct WindowPreset {
    int width;
    int height;
};
constexpr WindowPreset kSmallWindow = {800, 600};
constexpr WindowPreset kMediumWindow = {1040, 780};
constexpr WindowPreset kLargeWindow = {1280, 960};

class WindowPlacement {
public:
    WindowPlacement(Application& app, Platform& platform) : m_app(app), m_platform(platform) {}
    ~WindowPlacement();

    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // The platform's answer while a window is up; the windowed place last
    // known while none is. A full-screen window's place is not remembered.
    Vector3 position();
    // The game's place for the window: kept, and given to the window now
    // unless it is full screen.
    void setPosition(const Vector3& position);
    // Leaves full screen for a preset, fitted to the desktop and moved
    // inside it, through the application's own setWindowPosition and
    // setWindowSize.
    void setPresetSize(const WindowPreset& preset);
    // Reads where the window stands while it is up and windowed, for a save
    // that may have to do without the display.
    void remember();

    // A resize notice of width x height: true when it is the player's, with
    // the size raised to the smallest window the game takes.
    bool takeResize(int& width, int& height);
    // An expose: the window may show the last mode now.
    void exposed();

    // The renderer is about to set a mode; restart says the window goes with
    // the video. width and height may be changed for a full-screen mode.
    void prepareMode(bool fullScreen, bool restart, int& width, int& height);
    // The renderer set a mode of width x height (window pixels); true when
    // it came with a new window. Call placeAfterMode once the window's other
    // state is back.
    bool modeSet(bool fullScreen, int width, int height);
    // Puts the window where the last mode leaves it: full screen shown, or
    // the size hints and the remembered place.
    void placeAfterMode(bool fullScreen, bool newWindow, int width, int height);
    // Has the platform tell this placement when the display goes away;
    // asked again at each video start, which puts the video driver's own
    // handler in place.
    void watchDisplay();

private:
    // The platform's call when the display goes away: the player's files
    // are saved, with nothing asked of X, and nothing is asked of it after.
    static void displayLost();
    // The game asked for the place in m_x, m_y just now.
    void ask();
    // The window was read at (x, y): kept, unless a place asked for is still
    // to come.
    void take(int x, int y);

    Application& m_app;
    Platform& m_platform;
    // Tells the player's resizes from the window manager's late answers.
    ResizeFilter m_resizes;
    // The last windowed position, put back after each windowed mode and when
    // full screen is left.
    bool m_havePosition = false;
    int m_x = 0;
    int m_y = 0;
    // A place the game asked for (m_x, m_y) and has not yet seen the window
    // at, and when it asked.
    bool m_placeAsked = false;
    uint32_t m_placeAskedAt = 0;
    bool m_windowOpen = false;
    // Set once the display is gone: nothing may reach X any more.
    bool m_displayLost = false;
    // What the last mode actually set (a failed full screen falls back to a
    // window).
    bool m_platformFullScreen = false;
};
