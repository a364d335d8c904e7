#pragma once

// How the window's size follows the player and the desktop: the size menu's
// presets fitted to the screen, and the resize notices that are the
// player's, told from a window manager's late answers to the game's own
// requests.

// A preset that the usable area (the work area less the window's frame)
// does not hold becomes the largest 4:3 window that it does, never smaller
// than the 800 x 600 minimum; a preset that fits is left as it is.
void fitWindowPreset(int& width, int& height, int usableWidth, int usableHeight);

// Moves the place (x, y) of a window of width x height up and left as far as
// needed for it to end inside the usable area at (areaX, areaY), and never
// above or left of that area.
void keepWindowInside(int& x, int& y, int width, int height, int areaX, int areaY, int areaWidth,
                      int areaHeight);

// A window manager answers each request about the window (a move, a resize)
// with a configure notice that may still carry the size from before the
// game's last mode; SDL reports every notice that differs from its surface
// as a resize. Taken as the player's, each would set that old size, whose
// own requests bring more such answers: the window would flip between two
// sizes. A notice counts only when the window has that size now and it is
// neither the mode just set nor, until the window is seen at the new mode,
// the size that mode replaced.
class ResizeFilter {
public:
    // Every mode the renderer sets, windowed or full screen.
    void modeSet(int width, int height);
    // Whether a resize notice of width x height is the player's. known says
    // whether the window's size at this moment is windowWidth x windowHeight.
    bool isPlayers(int width, int height, bool known, int windowWidth, int windowHeight);
    // The window's size seen at another moment (an expose).
    void windowSeen(int windowWidth, int windowHeight);
    // Whether the last mode has not been seen on the window yet.
    bool awaitingWindow() const { return m_awaiting; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_replacedWidth = 0;
    int m_replacedHeight = 0;
    bool m_awaiting = false;
};
