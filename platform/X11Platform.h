#pragma once

// The platform services on X11, working on the window SDL 1.2 opened. Xlib
// calls on SDL's own connection run between SDL's display lock and unlock,
// because SDL's event thread may use the connection too; the monitor query
// opens a connection of its own, so it also works before the window exists.
//
// Positions are root coordinates of the client's top-left corner; the window
// carries StaticGravity, so a move places the client exactly there whatever
// frame the window manager adds.

#include "platform/Platform.h"

class X11Platform : public Platform {
public:
    void setTitle(const String& title) override;
    void hideApplication() override;
    // The game stands alone: there is nothing of its own to hide.
    void hideOtherApplications() override {}
    void hideCursor() override;
    void showCursor() override;
    void warpMouse(int x, int y) override;

    void getWindowPosition(int& x, int& y) override;
    void setWindowPosition(int x, int y) override;
    void enterFullScreen(int& width, int& height) override;
    void showFullScreen() override;
    void leaveFullScreen() override {}
    void setContentAspectRatio(int width, int height) override;

    // Until the game has an alert window of its own, the text goes to the
    // terminal only (the free function writes it there).
    void showMessageBox(const String&, const String&) override {}

private:
    int m_fullScreenX = 0;
    int m_fullScreenY = 0;
};
