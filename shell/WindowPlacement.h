#pragma once

// Where the application's window stands and which size it takes. It keeps
// two places, in window-frame pixels as the platform reports them: the
// player's place (where the player, or the game for the player, last put
// the window) and where the window stands now. A windowed size the desktop
// cannot hold is fitted to the work area, and the window then stands at the
// player's place moved inside the area only as far as that size needs, so
// that a smaller size goes back to the player's place. Full screen keeps
// both for the window that comes back. The Window menu's presets go through
// the application's own setWindowSize, so that a size they set goes the same
// way as one the game sets. One exists per application, owned by it; it
// holds the application and the platform as back-references, not owned.
//
// A place is asked of the window manager only after the size that comes
// with it: a move asked before a resize is answered with a notice of the
// size the window had then, which the video library takes for the window's
// size and bounds the pointer by.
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

    // Where the window stands: the platform's answer while a window is up,
    // the windowed place last known while none is. A full-screen window's
    // place is not remembered.
    Vector3 position();
    // The game's place for the window, which becomes the player's place. It
    // is asked of the window at the next mode or at the end of the pass,
    // unless the window is full screen: then it waits for the window that
    // comes back.
    void setPosition(const Vector3& position);
    // Leaves full screen for a preset, through the application's own
    // setWindowSize.
    void setPresetSize(const WindowPreset& preset);
    // A windowed size about to be set: one the work area cannot hold becomes
    // the largest 4:3 window that it can, and the window's place for it is
    // the player's place moved inside the area as far as needed.
    void fitSize(int& width, int& height);
    // Reads where the window stands while it is up and windowed, for a save
    // that may have to do without the display.
    void remember();
    // Asks the window for a place set since the last mode; the application
    // calls it once the pass's size changes are applied.
    void placePending();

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
    // the size hints and the window's place.
    void placeAfterMode(bool fullScreen, bool newWindow, int width, int height);
    // Has the platform tell this placement when the display goes away;
    // asked again at each video start, which puts the video driver's own
    // handler in place.
    void watchDisplay();

private:
    // The platform's call when the display goes away: the player's files
    // are saved, with nothing asked of X, and nothing is asked of it after.
    static void displayLost();
    // The game wants the window at m_x, m_y from now on.
    void ask();
    // The window was read at (x, y): kept, unless a place asked for is still
    // to come; a place the game did not ask for is the player's.
    void take(int x, int y);

    Application& m_app;
    Platform& m_platform;
    // Tells the player's resizes from the window manager's late answers.
    ResizeFilter m_resizes;
    // Whether the places below are known: the window has been seen windowed
    // or a place was set.
    bool m_havePosition = false;
    // The player's place.
    int m_homeX = 0;
    int m_homeY = 0;
    // Where the window stands, or is to stand, while windowed: put back after
    // each windowed mode and when full screen is left.
    int m_x = 0;
    int m_y = 0;
    // A place the game asked for (m_x, m_y) and has not yet seen the window
    // at, and when it asked.
    bool m_placeAsked = false;
    uint32_t m_placeAskedAt = 0;
    // That place still waits to be asked of the window.
    bool m_placeDue = false;
    bool m_windowOpen = false;
    // Set once the display is gone: nothing may reach X any more.
    bool m_displayLost = false;
    // What the last mode actually set (a failed full screen falls back to a
    // window).
    bool m_platformFullScreen = false;
};
