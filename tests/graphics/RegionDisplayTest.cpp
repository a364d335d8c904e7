// Region frames in a real window: after a region frame the window shows, pixel for pixel, what a
// whole frame of the same picture shows, at the logical size and letterboxed; and a region frame
// leaves the window outside its box as it was. The window is read back from the X server, since
// the picture a partial present makes exists only there.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/RefPtr.h"
#include "graphics/GLGraphics.h"
#include "graphics/SdlGlDriver.h"
#include "platform/Platform.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/TestScene.h"
#include "tests/graphics/WindowReadback.h"
#include "tools/png/PngWriter.h"

namespace {

// The real driver, noting how each frame reached the window.
class WatchedDriver : public SdlGlDriver {
public:
    void swapBuffers() override {
        presents.push_back({});
        SdlGlDriver::swapBuffers();
    }
    void copySubBuffer(int x, int y, int width, int height) override {
        presents.push_back({x, y, width, height});
        SdlGlDriver::copySubBuffer(x, y, width, height);
    }
    // One entry per present: empty for a swap, else the copied box.
    std::vector<std::vector<int>> presents;
};

// The window's pixels as the X server holds them, 0xRRGGBB, top row first.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    void save(const std::string& name) const {
        const char* output = std::getenv("BLOOP_TEST_OUTPUT");
        const std::string dir = std::string(output != nullptr ? output : ".") + "/render";
        mkdir(dir.c_str(), 0755);
        std::vector<uint8_t> rgba(rgb.size() * 4);
        for (size_t i = 0; i < rgb.size(); ++i) {
            rgba[i * 4] = static_cast<uint8_t>(rgb[i] >> 16);
            rgba[i * 4 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
            rgba[i * 4 + 2] = static_cast<uint8_t>(rgb[i]);
            rgba[i * 4 + 3] = 255;
        }
        writePng((dir + "/" + name + ".png").c_str(), rgba.data(), width, height, width * 4);
    }
};

WindowPixels grabWindow(int width, int height) {
    WindowPixels pixels;
    pixels.rgb = readWindowPixels(width, height);
    if (!pixels.rgb.empty()) {
        pixels.width = width;
        pixels.height = height;
    }
    return pixels;
}

int differingPixels(const WindowPixels& a, const WindowPixels& b) {
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    int count = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        count += a.rgb[i] != b.rgb[i] ? 1 : 0;
    }
    return count;
}

// What changes: a turned square and a turned image inside kRegion, and a veil over exactly
// kRegion whose edges show whether the box took in every pixel the rectangle touches.
struct Motion {
    Vector3 square;
    float squareTurn;
    Vector3 image;
    float imageTurn;
    float veil;
};
const Motion kSteps[] = {
    {Vector3(300, 220, 0), 0.3f, Vector3(420, 350, 0), -0.2f, 0.0f},
    {Vector3(330, 260, 0), 0.9f, Vector3(470, 330, 0), 0.4f, 0.6f},
    {Vector3(380, 300, 0), 1.7f, Vector3(450, 280, 0), 1.1f, 0.3f},
};
// Holds the clipped square and part of the centred text and of the depth pair, so that a clip
// and the depth order meet the region's cut; its edges fall inside pixels when letterboxed.
const Rect kRegion(240.3f, 160.6f, 559.5f, 419.2f);

void drawMotion(GLGraphics* graphics, TestScene* scene, const Motion& motion) {
    scene->draw(graphics);
    graphics->fillRect(Color(motion.veil, 0.2f, 1 - motion.veil, 0.5f),
                       Vector3(-kRegion.x1, -kRegion.y1, 0.1f),
                       Vector3(kRegion.x2 - kRegion.x1, kRegion.y2 - kRegion.y1, 0));
    graphics->pushMatrix();
    graphics->translate(motion.square);
    graphics->rotate(motion.squareTurn);
    graphics->fillRect(Color(0.2f, 0.9f, 0.4f, 0.8f), Vector3(25, 25, -0.5f), Vector3(50, 50, 0));
    graphics->popMatrix();
    graphics->pushMatrix();
    graphics->translate(motion.image);
    graphics->rotate(motion.imageTurn);
    graphics->drawImageScaled(scene->getFlipImage(), Vector3(30, 15, 0.6f), Vector3(60, 30, 0), 0,
                              kWhite);
    graphics->popMatrix();
}

class RegionDisplayTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY";
        }
        // As the game starts: the environment SDL and Mesa read first.
        platformPreInit();
        ASSERT_EQ(SDL_Init(SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        m_driver = new WatchedDriver();
        m_ownedDriver.reset(m_driver);
        m_graphics.reset(new GLGraphics(testResourceDir(), 800, 600, false, m_driver));
        if (!m_driver->canCopySubBuffer()) {
            GTEST_SKIP() << "the display offers no partial present";
        }
        m_scene = RefPtr<TestScene>::adopt(new TestScene(m_graphics.get()));
        const std::pair<int, int> size = GetParam();
        if (size.first != 800 || size.second != 600) {
            m_graphics->setVideoMode(size.first, size.second);
        }
        // The server holds no pixels off the screen: a window hanging off a screen it would
        // fit is moved onto it, one larger than the screen skips.
        bringWindowOnScreen(size.first, size.second);
        const std::string unreadable = windowUnreadable(size.first, size.second);
        if (!unreadable.empty()) {
            GTEST_SKIP() << unreadable;
        }
        m_driver->presents.clear();
    }
    void TearDown() override {
        m_scene = nullptr;
        m_graphics.reset();
        m_ownedDriver.reset();
        SDL_Quit();
    }

    void draw(const Motion& motion) { drawMotion(m_graphics.get(), m_scene.get(), motion); }
    void wholeFrame(const Motion& motion) {
        m_graphics->clear();
        draw(motion);
        m_graphics->present();
    }
    void regionFrame(const Motion& motion) {
        ASSERT_TRUE(m_graphics->clearRegion(kRegion));
        draw(motion);
        m_graphics->present();
    }
    WindowPixels grab() {
        return grabWindow(m_graphics->getWindowWidth(), m_graphics->getWindowHeight());
    }
    std::string sizeName() const {
        return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    }

    WatchedDriver* m_driver = nullptr;
    std::unique_ptr<RenderDriver> m_ownedDriver;
    std::unique_ptr<GLGraphics> m_graphics;
    RefPtr<TestScene> m_scene;
};

TEST_P(RegionDisplayTest, ARegionFrameShowsWhatAWholeFrameShows) {
    wholeFrame(kSteps[0]);
    regionFrame(kSteps[1]);
    regionFrame(kSteps[2]);
    // The first region frame after the swap was shown whole, the second by its box alone.
    ASSERT_EQ(m_driver->presents.size(), 3u);
    const std::vector<int> wholeWindow = {0, 0, m_graphics->getWindowWidth(),
                                          m_graphics->getWindowHeight()};
    EXPECT_TRUE(m_driver->presents[0].empty());
    EXPECT_EQ(m_driver->presents[1], wholeWindow);
    ASSERT_EQ(m_driver->presents[2].size(), 4u);
    EXPECT_LT(m_driver->presents[2][2] * m_driver->presents[2][3],
              wholeWindow[2] * wholeWindow[3] / 4);
    const WindowPixels byRegion = grab();

    wholeFrame(kSteps[2]);
    const WindowPixels byWhole = grab();
    ASSERT_FALSE(byRegion.rgb.empty());
    const int differing = differingPixels(byRegion, byWhole);
    EXPECT_EQ(differing, 0);
    if (differing != 0) {
        byRegion.save("region-frame-" + sizeName());
        byWhole.save("whole-frame-" + sizeName());
    }
}

TEST_P(RegionDisplayTest, ARegionFrameLeavesTheWindowOutsideItsBoxAsItWas) {
    wholeFrame(kSteps[0]);
    regionFrame(kSteps[0]);
    const WindowPixels before = grab();
    // Drawn all over, but shown only inside the region.
    ASSERT_TRUE(m_graphics->clearRegion(kRegion));
    draw(kSteps[1]);
    m_graphics->fillRect(kWhite, Vector3(0, 0, 0.9f), Vector3(800, 600, 0));
    m_graphics->present();
    const WindowPixels after = grab();
    ASSERT_FALSE(after.rgb.empty());

    const std::vector<int>& box = m_driver->presents.back();
    ASSERT_EQ(box.size(), 4u);
    // The box in rows from the top, as the window's pixels are stored.
    const int left = box[0];
    const int right = box[0] + box[2];
    const int top = after.height - (box[1] + box[3]);
    const int bottom = after.height - box[1];
    int changedOutside = 0;
    int whiteInside = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (inside) {
                whiteInside += after.at(x, y) == 0xFFFFFF ? 1 : 0;
            } else {
                changedOutside += after.at(x, y) != before.at(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(whiteInside, box[2] * box[3]);
}

// sdl12-compat, asked for its OpenGL scaling, draws the window into a framebuffer of its own that
// reaches the screen only at a swap; the classic library has no such setting. A GL without
// GLX_MESA_copy_sub_buffer (BLOOPLAND_COPY_SUB_BUFFER=0 stands in for one) has the driver draw
// into a framebuffer of its own. Every way, each frame drawn as the application draws it reaches
// the window, a region frame draws only its box once the window holds a picture, and the driver
// names the way it chose.
TEST(FramesReachTheWindow, WhateverTheLibrarysOpenGLScaling) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no DISPLAY";
    }
    const char* const variable = "SDL12COMPAT_OPENGL_SCALING";
    const char* const copyVariable = "BLOOPLAND_COPY_SUB_BUFFER";
    const char* const given = std::getenv(variable);
    const std::string kept = given != nullptr ? given : "";
    const bool compat = SDL_Linked_Version()->patch >= 50;
    platformPreInit();
    const struct {
        const char* scaling;
        bool copy;
    } ways[] = {{"1", true}, {"0", true}, {"0", false}};
    for (const auto& way : ways) {
        const std::string name =
            std::string("scaling-") + way.scaling + (way.copy ? "" : "-nocopy");
        SCOPED_TRACE(name);
        setenv(variable, way.scaling, 1);
        way.copy ? unsetenv(copyVariable) : setenv(copyVariable, "0", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        {
            WatchedDriver driver;
            GLGraphics graphics(testResourceDir(), 800, 600, false, &driver);
            const RefPtr<TestScene> scene = RefPtr<TestScene>::adopt(new TestScene(&graphics));
            const std::string shownWay = driver.presentWay();
            if (compat && way.scaling[0] == '1') {
                EXPECT_EQ(shownWay, "whole offscreen");
            } else if (!way.copy) {
                EXPECT_EQ(shownWay, "whole framebuffer");
            } else {
                EXPECT_EQ(shownWay, driver.canCopySubBuffer() ? "regions" : "whole framebuffer");
            }
            for (const Motion& motion : kSteps) {
                if (!graphics.clearRegion(kRegion)) {
                    graphics.clear();
                }
                drawMotion(&graphics, scene.get(), motion);
                graphics.present();
            }
            EXPECT_TRUE(graphics.wasLastFrameCut());
            const WindowPixels shown = grabWindow(800, 600);
            graphics.clear();
            drawMotion(&graphics, scene.get(), kSteps[2]);
            graphics.present();
            const WindowPixels whole = grabWindow(800, 600);
            ASSERT_FALSE(shown.rgb.empty());
            const int differing = differingPixels(shown, whole);
            EXPECT_EQ(differing, 0);
            if (differing != 0) {
                shown.save("frames-shown-" + name);
                whole.save("frames-whole-" + name);
            }
        }
        SDL_Quit();
    }
    unsetenv(copyVariable);
    if (given != nullptr) {
        setenv(variable, kept.c_str(), 1);
    } else {
        unsetenv(variable);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RegionDisplayTest,
                         ::testing::Values(std::make_pair(800, 600), std::make_pair(1000, 700)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
