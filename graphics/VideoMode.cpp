#include "graphics/VideoMode.h"

#include "core/FatalAlert.h"
#include "graphics/RenderDriver.h"
#include "graphics/VideoHost.h"

namespace {

// The window a failed mode falls back to: the smallest the game allows.
const int kFallbackWidth = 800;
const int kFallbackHeight = 600;

} // namespace

void VideoMode::start(RenderDriver& driver, const VideoHost* host, bool restart) {
    if (restart) {
        m_hasContext = false;
        driver.quitVideo();
    }
    if (!driver.initVideo()) {
        // The X server gone while the video restarts for a switch.
        fail(driver);
    }
    driver.enableUnicode(true);
    driver.setAttribute(RenderDriver::Attribute::DoubleBuffer, 1);
    driver.setAttribute(RenderDriver::Attribute::SwapControl, 1);
    // SDL takes the icon only before the first mode of a video start.
    const WindowIcon* const icon = host != nullptr ? host->getWindowIcon() : nullptr;
    if (icon != nullptr && !icon->empty()) {
        driver.setWindowIcon(icon->width, icon->height, icon->pixels.data());
    }
    m_videoStarted = true;
}

bool VideoMode::set(RenderDriver& driver, int width, int height, bool fullScreen, int logicalWidth,
                    int logicalHeight, const std::function<void(int, int)>& fit,
                    RenderDriver* otherDriver) {
    if (fullScreen && (width <= 0 || height <= 0)) {
        if (!driver.getDesktopSize(width, height)) {
            width = logicalWidth;
            height = logicalHeight;
        }
    }
    RenderDriver* drawing = &driver;
    m_tookOtherDriver = false;
    const auto trySetMode = [&](int tryWidth, int tryHeight, bool tryFullScreen) {
        fit(tryWidth, tryHeight);
        return drawing->setVideoMode(tryWidth, tryHeight, 32, tryFullScreen);
    };
    bool setFullScreen = fullScreen;
    bool done = trySetMode(width, height, fullScreen);
    if (!done && otherDriver != nullptr && !m_hasContext) {
        drawing = otherDriver;
        m_tookOtherDriver = true;
        done = trySetMode(width, height, fullScreen);
    }
    if (!done) {
        const bool retry = fullScreen || width != kFallbackWidth || height != kFallbackHeight;
        setFullScreen = false;
        width = kFallbackWidth;
        height = kFallbackHeight;
        if (!retry || !trySetMode(width, height, false)) {
            fail(*drawing);
        }
    }
    const bool resized = m_hasContext;
    m_hasContext = true;
    m_fullScreen = setFullScreen;
    m_windowWidth = width;
    m_windowHeight = height;
    return resized;
}

void VideoMode::fail(RenderDriver& driver) {
    // No GL from here on: the alert's saver writes the player's files
    // without the renderer.
    m_hasContext = false;
    showFatalAlert("Video Mode Error",
                   String("Bloopland could not set the video mode: ") + driver.getError());
}
