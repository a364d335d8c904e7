#pragma once

#include "graphics/WindowIcon.h"

// What the renderer needs from the window system around it when it changes the video mode:
// the size of the full screen, and the window state that SDL loses when it re-creates or
// resizes a window (title, cursor, grab, size hints, position). The application implements it
// on top of the platform layer; without a host the renderer uses SDL's desktop size and
// re-applies nothing. Main thread only; no GL calls are made from these hooks.
class VideoHost {
public:
    virtual ~VideoHost() = default;

    // Called first, while the old window (if any) still exists. restart tells whether SDL video
    // is about to be restarted (windowed <-> full screen), which destroys the window. For full
    // screen, width and height arrive as -1 and the host sets them to the size of the monitor
    // that will hold the window; leaving them at -1 makes the renderer use the desktop size.
    // The host may note the windowed position and place the next window here.
    virtual void prepareVideoMode(bool fullScreen, bool restart, int& width, int& height) = 0;

    // Called after a successful set-mode, with the GL state in place: re-apply the title and
    // icon title, the hidden cursor and the grab while captured, the size hints, the
    // full-screen state or the windowed position. fullScreen is what was actually set: a
    // failed mode falls back to an 800 x 600 window.
    virtual void videoModeSet(bool fullScreen, int width, int height) = 0;

    // Called after each successful set-mode, before presentWayChosen: which renderer draws
    // (the driver's rendererName, "gl" or "software").
    virtual void rendererChosen(const char* /*name*/) {}

    // Called after each successful set-mode, just before videoModeSet: how frames reach this
    // window (the driver's presentWay), which may change with every video start.
    virtual void presentWayChosen(const char* /*way*/) {}

    // The window's icon, handed to SDL each time video starts, before its first mode: SDL takes
    // an icon only then. Null or empty when there is none; it must stay while the host does.
    virtual const WindowIcon* getWindowIcon() const { return nullptr; }
};
