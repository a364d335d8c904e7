#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "graphics/GLGraphics.h"
#include "graphics/GLImage.h"
#include "graphics/RendererChoice.h"
#include "graphics/VideoHost.h"
#include "platform/Platform.h"
#include "tests/support/RecordingRenderDriver.h"

// The build's Resources/ folder (VeraBd.ttf lives there), with its trailing slash.
inline String testResourceDir() {
    const char* binary = std::getenv("BLOOP_BINARY_DIR");
    return String((std::string(binary != nullptr ? binary : ".") + "/Resources/").c_str());
}

// Remembers what the renderer told it and answers a fixed monitor size for full screen.
class RecordingVideoHost : public VideoHost {
public:
    struct Event {
        std::string what;
        bool fullScreen;
        bool restart;
        int width;
        int height;
    };

    void prepareVideoMode(bool fullScreen, bool restart, int& width, int& height) override {
        events.push_back({"prepare", fullScreen, restart, width, height});
        if (fullScreen && monitorWidth > 0) {
            width = monitorWidth;
            height = monitorHeight;
        }
    }
    void videoModeSet(bool fullScreen, int width, int height) override {
        events.push_back({"set", fullScreen, false, width, height});
    }

    const WindowIcon* getWindowIcon() const override { return &icon; }

    int monitorWidth = 1440;
    int monitorHeight = 900;
    std::vector<Event> events;
    // Empty unless a test gives the window an icon.
    WindowIcon icon;
};

// A renderer over the recording driver, opened as a window of the logical size.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_graphics.reset(new GLGraphics(testResourceDir(), 800, 600, false, &m_driver, &m_host));
    }
    void TearDown() override { m_graphics.reset(); }

    // A solid image of the given size, uploaded as the asset manager would.
    GLImage* makeImage(int width, int height, uint32_t bgra = 0xFF808080u) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, bgra);
        Image* image = m_graphics->createImage(pixels.data(), static_cast<int>(pixels.size() * 4),
                                               width, height, width * 4);
        image->finishLoad();
        return static_cast<GLImage*>(image);
    }

    RecordingRenderDriver m_driver;
    RecordingVideoHost m_host;
    std::unique_ptr<GLGraphics> m_graphics;
};

// The two real drivers, for the picture tests that run on each.
inline std::unique_ptr<RenderDriver> makeDriver(RendererChoice::Renderer renderer) {
    RendererChoice choice;
    choice.renderer = renderer;
    return choice.makeDriver();
}

inline std::string driverName(const ::testing::TestParamInfo<RendererChoice::Renderer>& info) {
    return info.param == RendererChoice::Renderer::GL ? "GL" : "Software";
}

#define BLOOP_ON_BOTH_DRIVERS(suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Drivers, suite,                                                                            \
        ::testing::Values(RendererChoice::Renderer::GL, RendererChoice::Renderer::Software),       \
        driverName)

// The real renderer in a real 800 x 600 window on the driver the test's parameter names, for the
// tests under a display; skipped without one. SDL starts before the renderer and stops after it.
class WindowGraphicsTest : public ::testing::TestWithParam<RendererChoice::Renderer> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY";
        }
        // As the game starts: the environment SDL and Mesa read first.
        platformPreInit();
        ASSERT_EQ(SDL_Init(SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        m_driver = makeDriver(GetParam());
        m_graphics.reset(new GLGraphics(testResourceDir(), 800, 600, false, m_driver.get()));
    }
    void TearDown() override {
        m_graphics.reset();
        m_driver.reset();
        SDL_Quit();
    }
    // "gl" or "software", for the names of the pictures kept.
    std::string driverWord() const { return m_driver->rendererName(); }

    std::unique_ptr<RenderDriver> m_driver;
    std::unique_ptr<GLGraphics> m_graphics;
};
