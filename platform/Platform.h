#pragma once

// The game's window-system services that SDL 1.2 does not give: window
// position, full-screen placement and aspect hints, cursor hiding and grab,
// hiding the game, alerts, the clipboard, web links, file panels and the
// per-frame hooks. One Platform object is installed at a time (the
// X11Platform in the game, a recording fake in tests); the free functions
// below forward to it and do nothing (or return empty values) while none is
// installed. Main thread only.
//
// Coordinates are root-window pixels of the client area's top-left corner.

#include <cstdint>

#include "core/String.h"
#include "platform/SupportFolder.h"

// How a file panel reports its outcome: ok is false when it was cancelled;
// path is the chosen file (may be empty when ok).
using FileDialogCompletion = void (*)(void* context, bool ok, const String& path);

// Told that the connection to the display broke for good. The process ends
// as soon as it returns; it must call nothing of the display, the window or GL.
using DisplayLostFunction = void (*)();

class Platform {
public:
    virtual ~Platform() = default;

    // Window title and icon title.
    virtual void setTitle(const String& title) = 0;
    // Iconifies the window.
    virtual void hideApplication() = 0;
    virtual void hideOtherApplications() = 0;
    // Hides the cursor and holds the pointer inside the window, so a fast
    // flick cannot leave it; the keyboard stays free for the desktop's own
    // keys (Alt+Tab). showCursor undoes both.
    virtual void hideCursor() = 0;
    virtual void showCursor() = 0;
    // Moves the pointer to window pixel (x, y).
    virtual void warpMouse(int x, int y) = 0;

    // (0, 0) when there is no window.
    virtual void getWindowPosition(int& x, int& y) = 0;
    // Moves the window now, unless it stands there already; without a window
    // it does nothing (a window to come is placed once it is up).
    virtual void setWindowPosition(int x, int y) = 0;
    // The window's size as the display has it at this moment, which lags
    // behind what the window manager was asked; false when unknown.
    virtual bool getWindowSize(int& width, int& height) {
        (void)width;
        (void)height;
        return false;
    }
    // Where the window (without its frame) may stand and how large it may
    // be so that all of it, frame and all, lies in the desktop's work area
    // around the window; false when unknown.
    virtual bool getUsableArea(int& x, int& y, int& width, int& height) {
        (void)x;
        (void)y;
        (void)width;
        (void)height;
        return false;
    }
    // The desktop's icon of the window beside the one SDL sets: width x
    // height words 0xAARRGGBB, rows top first. Asked after each new window.
    virtual void setWindowIcon(int width, int height, const uint32_t* pixels) {
        (void)width;
        (void)height;
        (void)pixels;
    }
    // Before a full-screen mode is set: answers the size of the monitor that
    // holds the window's centre (or of the screen), where showFullScreen puts
    // the window.
    virtual void enterFullScreen(int& width, int& height) = 0;
    // After the full-screen window is up: moves it to the monitor's origin and
    // asks the window manager for the full-screen state.
    virtual void showFullScreen() = 0;
    virtual void leaveFullScreen() = 0;
    // After each windowed mode is set: aspect width:height, minimum size
    // 800 x 600, static gravity (so moves do not drift by the frame).
    virtual void setContentAspectRatio(int width, int height) = 0;

    // A modal alert; returns when it is dismissed.
    virtual void showMessageBox(const String& title, const String& text) = 0;
    // The alert, also written to stderr as "title: text" first.
    void alert(const String& title, const String& text);
    virtual String getClipboardText() { return String(); }
    virtual void openUrl(const String& url) { (void)url; }

    // Whether the platform shows file panels of its own; otherwise the
    // application draws its own chooser inside the window.
    virtual bool hasFilePanels() const { return false; }
    // The completion runs on the main thread, possibly after the call returns.
    // Without panels of its own the platform reports a cancel at once.
    virtual void openFileDialog(const String& message, const String& types,
                                FileDialogCompletion completion, void* context);
    virtual void saveFileDialog(const String& message, const String& type,
                                FileDialogCompletion completion, void* context);

    // From now on onLost (null: nothing) runs when the display goes away,
    // before the process ends with status 1, and protocol errors are noted
    // without ending it. Asked again after every video start, as the video
    // driver puts handlers of its own in place then.
    virtual void watchDisplay(DisplayLostFunction onLost) { (void)onLost; }

    // Called once by the application's constructor.
    virtual void startup() {}
    // Called once per loop iteration after the event poll.
    virtual void frame() {}
    // The message of an SDL system-window event.
    virtual void systemEvent(void* message) { (void)message; }
};

// Installs platform for the free functions below (not owned); null removes it.
void installPlatform(Platform* platform);
Platform* getInstalledPlatform();

// Runs first of all, before SDL or any thread starts, and is the one place
// that changes the environment: keeps it as the program was started with it
// (for the browser helper), then SDL_MOUSE_RELATIVE=0 (relative mode would
// fight the warp point), the window class, the x11 video driver unless
// SDL_VIDEODRIVER names one, sdl12-compat's OpenGL scaling off unless
// SDL12COMPAT_OPENGL_SCALING is set, two Mesa rasteriser threads unless
// LP_NUM_THREADS is set, no SDL_VIDEO_WINDOW_POS or SDL_VIDEO_CENTERED (the
// game places its window), and SIGPIPE ignored.
void platformPreInit();

void openFileDialog(const String& message, const String& types, FileDialogCompletion completion,
                    void* context);
void saveFileDialog(const String& message, const String& type, FileDialogCompletion completion,
                    void* context);
// Also written to stderr as "title: text".
void showMessageBox(const String& title, const String& text);
String getClipboardText();
void openUrl(const String& url);
void hideApplication();
void hideOtherApplications();
void getWindowPosition(int& x, int& y);
void setWindowPosition(int x, int y);
void enterFullScreen(int& width, int& height);
void leaveFullScreen();
void setContentAspectRatio(int width, int height);
void hideCursor();
void showCursor();
