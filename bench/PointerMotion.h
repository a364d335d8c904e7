#pragma once

// Moves the pointer the way a person's mouse does: through the X server, on a connection of its
// own, so the motion reaches the game as the window system's events (and the game's warp back to
// its hold point goes the same way). Kept apart so that no benchmark file meets the X11 headers'
// macros.
class PointerMotion {
public:
    // Opens the display named by DISPLAY; isOpen() says whether that worked.
    PointerMotion();
    ~PointerMotion();
    PointerMotion(const PointerMotion&) = delete;
    PointerMotion& operator=(const PointerMotion&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    // Moves the pointer by (dx, dy) screen pixels from wherever it is, and sends it at once.
    void moveBy(int dx, int dy);

private:
    void* m_display = nullptr;
};
