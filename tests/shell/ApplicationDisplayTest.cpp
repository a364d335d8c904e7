// The application on a real X display: window position, full screen on the
// actual screen and back, and a mouse capture that survives the switch and
// holds the pointer while leaving the keyboard to the desktop.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cstdlib>

#include "platform/X11Platform.h"
#include "shell/Clock.h"
#include "shell/EventSource.h"
#include "shell/SDLApplication.h"
#include "shell/WindowSizing.h"

namespace {

class ApplicationDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0') {
            GTEST_SKIP() << "no DISPLAY";
        }
        SDLApplication::Seams seams;
        seams.clock = &m_clock;
        seams.events = &m_events;
        seams.platform = &m_platform;
        m_app.reset(new SDLApplication(0, nullptr, "Bloopland", 800, 600, false, seams));
        settle();
    }

    // Lets X and SDL exchange what a change caused.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            m_app->runIteration();
        }
    }

    void windowSize(int& width, int& height) {
        const SDL_Surface* surface = SDL_GetVideoSurface();
        width = surface != nullptr ? surface->w : 0;
        height = surface != nullptr ? surface->h : 0;
    }

    // Whether another client's grab of the pointer (or of the keyboard) is
    // refused, as the window manager's would be.
    static bool heldFromOthers(bool keyboard) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            ADD_FAILURE() << "no second connection to the display";
            return false;
        }
        const Window root = DefaultRootWindow(display);
        const int result = keyboard ? XGrabKeyboard(display, root, False, GrabModeAsync,
                                                    GrabModeAsync, CurrentTime)
                                    : XGrabPointer(display, root, False, 0, GrabModeAsync,
                                                   GrabModeAsync, None, None, CurrentTime);
        if (result == GrabSuccess) {
            if (keyboard) {
                XUngrabKeyboard(display, CurrentTime);
            } else {
                XUngrabPointer(display, CurrentTime);
            }
        }
        XCloseDisplay(display);
        return result == AlreadyGrabbed;
    }

    void screenSize(int& width, int& height) {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
        XCloseDisplay(display);
    }

    SdlClock m_clock;
    SdlEventSource m_events;
    X11Platform m_platform;
    std::unique_ptr<SDLApplication> m_app;
};

TEST_F(ApplicationDisplay, PositionReadsBackAsSet) {
    m_app->setWindowPosition(Vector3(100, 40, 0));
    settle();
    EXPECT_EQ(m_app->getWindowPosition(), Vector3(100, 40, 0));

    // A windowed resize keeps the place, unless the window would run past
    // the screen: without a window manager the whole screen is usable. SDL
    // would move the window at the mode, by its frame under a window
    // manager, if it were told a place for a window to come.
    int screenWidth = 0;
    int screenHeight = 0;
    screenSize(screenWidth, screenHeight);
    int expectedWidth = 1040;
    int expectedHeight = 780;
    fitWindowPreset(expectedWidth, expectedHeight, screenWidth, screenHeight);
    int expectedX = 100;
    int expectedY = 40;
    keepWindowInside(expectedX, expectedY, expectedWidth, expectedHeight, 0, 0, screenWidth,
                     screenHeight);
    m_app->resetMedWindowSize();
    settle();
    EXPECT_EQ(m_app->getWindowPosition(),
              Vector3(static_cast<float>(expectedX), static_cast<float>(expectedY), 0));
    EXPECT_EQ(std::getenv("SDL_VIDEO_WINDOW_POS"), nullptr);
    int width = 0;
    int height = 0;
    windowSize(width, height);
    EXPECT_EQ(width, expectedWidth);
    EXPECT_EQ(height, expectedHeight);
}

TEST_F(ApplicationDisplay, FullScreenCoversTheScreenAndLeavingRestoresTheWindow) {
    m_app->setWindowPosition(Vector3(100, 40, 0));
    settle();
    m_app->captureMouse(true);

    m_app->setFullScreenWindowSize();
    settle();
    int width = 0;
    int height = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    windowSize(width, height);
    screenSize(screenWidth, screenHeight);
    EXPECT_EQ(width, screenWidth);
    EXPECT_EQ(height, screenHeight);
    EXPECT_EQ(m_app->getWindowPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(m_app->isFullScreen());
    // The re-created window is captured again.
    EXPECT_TRUE(heldFromOthers(false));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    const char* title = nullptr;
    SDL_WM_GetCaption(const_cast<char**>(&title), nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Bloopland");

    m_app->resetWindowSize();
    settle();
    windowSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(m_app->getWindowPosition(), Vector3(100, 40, 0));
    EXPECT_EQ(std::getenv("SDL_VIDEO_WINDOW_POS"), nullptr);
    EXPECT_TRUE(heldFromOthers(false));
    // Alt+Tab and the desktop's other keys stay the desktop's.
    EXPECT_FALSE(heldFromOthers(true));

    m_app->captureMouse(false);
    EXPECT_FALSE(heldFromOthers(false));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace
