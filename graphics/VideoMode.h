#pragma once

// The renderer's video mode: whether SDL video is started and a GL context is current, and what
// the last successful set-mode made (full screen or not, the window in pixels). It starts SDL
// video (again, when switching between windowed and full screen) with the attributes and the
// icon a first mode needs, and sets a mode: a full screen of no size asked takes the desktop's
// (the logical size when that is unknown); a mode that fails is retried as an 800 x 600 window,
// and when that fails too (or was the mode asked) the fatal alert shows SDL's error and the
// program exits with status 1. The context counts as gone from a restart until the next
// successful set-mode, and before the alert, so that nothing calls GL then.

#include <functional>

class RenderDriver;
class VideoHost;

class VideoMode {
public:
    // True between the first successful set-mode and the end: GL calls are allowed.
    bool hasContext() const { return m_hasContext; }
    bool isFullScreen() const { return m_fullScreen; }
    int getWindowWidth() const { return m_windowWidth; }
    int getWindowHeight() const { return m_windowHeight; }

    // Whether setting this mode restarts SDL video: only a switch between windowed and full
    // screen needs a new window.
    bool needsRestart(bool fullScreen) const {
        return m_videoStarted && fullScreen != m_fullScreen;
    }
    // Whether video must be started (first mode) or restarted before the mode is set.
    bool needsStart(bool restart) const { return !m_videoStarted || restart; }
    // Starts SDL video, quitting it first on a restart.
    void start(RenderDriver& driver, const VideoHost* host, bool restart);
    // Sets the mode, or its fallback; before each try, fit(width, height) is called with the
    // window size about to be tried. Returns whether a context was current before (a resize or
    // a restart rather than the first mode). When otherDriver is given and the very first mode
    // fails with driver (an OpenGL that SDL cannot open a window for after all), the same mode
    // is tried with otherDriver, before any smaller window; tookOtherDriver() then says that it
    // draws from now on.
    bool set(RenderDriver& driver, int width, int height, bool fullScreen, int logicalWidth,
             int logicalHeight, const std::function<void(int, int)>& fit,
             RenderDriver* otherDriver = nullptr);
    bool tookOtherDriver() const { return m_tookOtherDriver; }

    // The fatal "Video Mode Error" with the driver's reason; never returns.
    [[noreturn]] void fail(RenderDriver& driver);

private:
    bool m_videoStarted = false;
    bool m_hasContext = false;
    bool m_fullScreen = false;
    bool m_tookOtherDriver = false;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
};
