#pragma once

// The platform services on X11, working on the window SDL 1.2 opened. Xlib
// calls on SDL's own connection run between SDL's display lock and unlock,
// because SDL's event thread may use the connection too; the monitor query
// opens a connection of its own, so it also works before the window exists.
//
// Positions are root coordinates of the client's top-left corner; the window
// carries StaticGravity, so a move places the client exactly there whatever
// frame the window manager adds. A new window is placed by a move once it is
// up: nothing here changes the environment, which SDL and the other threads
// read.
//
// The pointer capture confines the pointer only (the keyboard stays the
// desktop's); without an X window at hand it falls back to SDL's grab.

#include "platform/Platform.h"

#include <cstdint>

class X11Platform : public Platform {
public:
    void setTitle(const String& title) override;
    void hideApplication() override;
    // Iconifies the other windows of the current desktop, as listed by an
    // EWMH window manager; without such a list it does nothing.
    void hideOtherApplications() override;
    void hideCursor() override;
    void showCursor() override;
    void warpMouse(int x, int y) override;

    void getWindowPosition(int& x, int& y) override;
    void setWindowPosition(int x, int y) override;
    bool getWindowSize(int& width, int& height) override;
    // The work area (_NET_WORKAREA) within the window's monitor, less the
    // window's frame: the one last seen on a window of this run, else the one
    // the window manager says it will give (_NET_REQUEST_FRAME_EXTENTS).
    bool getUsableArea(int& x, int& y, int& width, int& height) override;
    // _NET_WM_ICON, read by the desktops that ignore the old icon pixmap.
    void setWindowIcon(int width, int height, const uint32_t* pixels) override;
    void enterFullScreen(int& width, int& height) override;
    void showFullScreen() override;
    void leaveFullScreen() override;
    void setContentAspectRatio(int width, int height) override;

    // A window of its own, over the game window when there is one. Without a
    // display, or with BLOOPLAND_ALERTS=stderr, it returns at once: the free
    // function has written the text to stderr already.
    void showMessageBox(const String& title, const String& text) override;
    String getClipboardText() override;
    // Only http:// and https://; the window is iconified once the browser
    // helper has brought a browser up (UrlOpener.h), never when it failed.
    void openUrl(const String& url) override;
    // Collects finished browser helpers, iconifies the window for those that
    // brought a browser up, and asks again for a pointer capture that was
    // refused.
    void frame() override;
    // Xlib's handler of a broken connection: onLost, a line on stderr, exit 1;
    // and the handler of protocol errors that notes them and goes on
    // (X11Errors.h).
    void watchDisplay(DisplayLostFunction onLost) override;

protected:
    // Milliseconds of the monotonic clock; the browser helpers are timed by it.
    virtual uint32_t clockMs();

private:
    void holdPointer();
    // The frame a new window will get, asked of the window manager.
    void estimateFrame();

    int m_fullScreenX = 0;
    int m_fullScreenY = 0;
    // The frame around the last windowed window, as its manager reported it.
    int m_frameLeft = 0;
    int m_frameRight = 0;
    int m_frameTop = 0;
    int m_frameBottom = 0;
    // The frame above was seen or asked for.
    bool m_frameKnown = false;
    bool m_windowed = false;
    bool m_holdPointer = false;
    bool m_pointerHeld = false;
    bool m_sdlGrab = false;
};
