// Region frames in a real window, on each driver: after a region frame the window shows, pixel for
// pixel, what a whole frame of the same picture shows, at the logical size and letterboxed; and a
// region frame leaves the window outside its box as it was. The window is read back from the X
// server, since the picture a partial present makes exists only there.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/RefPtr.h"
#include "graphics/GLGraphics.h"
#include "graphics/PixmanDriver.h"
#include "graphics/SdlGlDriver.h"
#include "platform/Platform.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/TestScene.h"
#include "tests/graphics/WindowReadback.h"
#include "tools/png/PngWriter.h"

namespace {

// A real driver, noting how each frame reached the window.
template <class Driver> class Watched : public Driver {
public:
    void swapBuffers() override {
        presents.push_back({});
        Driver::swapBuffers();
    }
    void copySubBuffer(int x, int y, int width, int height) override {
        presents.push_back({x, y, width, height});
        Driver::copySubBuffer(x, y, width, height);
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

struct RegionCase {
    RendererChoice::Renderer renderer;
    int width;
    int height;
};

class RegionDisplayTest : public ::testing::TestWithParam<RegionCase> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no DISPLAY";
        }
        // As the game starts: the environment SDL and Mesa read first.
        platformPreInit();
        ASSERT_EQ(SDL_Init(SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        if (GetParam().renderer == RendererChoice::Renderer::GL) {
            auto* const driver = new Watched<SdlGlDriver>();
            m_presents = &driver->presents;
            m_ownedDriver.reset(driver);
        } else {
            auto* const driver = new Watched<PixmanDriver>();
            m_presents = &driver->presents;
            m_ownedDriver.reset(driver);
        }
        m_driver = m_ownedDriver.get();
        m_graphics.reset(new GLGraphics(testResourceDir(), 800, 600, false, m_driver));
        if (!m_driver->canCopySubBuffer()) {
            GTEST_SKIP() << "the display offers no partial present";
        }
        m_scene = RefPtr<TestScene>::adopt(new TestScene(m_graphics.get()));
        const RegionCase& size = GetParam();
        if (size.width != 800 || size.height != 600) {
            m_graphics->setVideoMode(size.width, size.height);
        }
        // The server holds no pixels off the screen: a window hanging off a screen it would
        // fit is moved onto it, one larger than the screen skips.
        bringWindowOnScreen(size.width, size.height);
        const std::string unreadable = windowUnreadable(size.width, size.height);
        if (!unreadable.empty()) {
            GTEST_SKIP() << unreadable;
        }
        m_presents->clear();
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
        return std::string(m_driver->rendererName()) + "-" + std::to_string(GetParam().width) +
               "x" + std::to_string(GetParam().height);
    }

    RenderDriver* m_driver = nullptr;
    std::vector<std::vector<int>>* m_presents = nullptr;
    std::unique_ptr<RenderDriver> m_ownedDriver;
    std::unique_ptr<GLGraphics> m_graphics;
    RefPtr<TestScene> m_scene;
};

TEST_P(RegionDisplayTest, ARegionFrameShowsWhatAWholeFrameShows) {
    wholeFrame(kSteps[0]);
    regionFrame(kSteps[1]);
    regionFrame(kSteps[2]);
    // After GL's swap the back buffer is undefined: the first region frame was shown whole.
    // The software driver's swap leaves it as it was. The second went by its box alone.
    const std::vector<std::vector<int>>& presents = *m_presents;
    ASSERT_EQ(presents.size(), 3u);
    const std::vector<int> wholeWindow = {0, 0, m_graphics->getWindowWidth(),
                                          m_graphics->getWindowHeight()};
    EXPECT_TRUE(presents[0].empty());
    if (m_driver->keepsPictureAcrossSwap()) {
        EXPECT_EQ(presents[1], presents[2]);
    } else {
        EXPECT_EQ(presents[1], wholeWindow);
    }
    ASSERT_EQ(presents[2].size(), 4u);
    EXPECT_LT(presents[2][2] * presents[2][3], wholeWindow[2] * wholeWindow[3] / 4);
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

    const std::vector<int>& box = m_presents->back();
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
            Watched<SdlGlDriver> driver;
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

INSTANTIATE_TEST_SUITE_P(
    Windows, RegionDisplayTest,
    ::testing::Values(RegionCase{RendererChoice::Renderer::GL, 800, 600},
                      RegionCase{RendererChoice::Renderer::GL, 1000, 700},
                      RegionCase{RendererChoice::Renderer::Software, 800, 600},
                      RegionCase{RendererChoice::Renderer::Software, 1000, 700}),
    [](const ::testing::TestParamInfo<RegionCase>& info) {
        return std::string(info.param.renderer == RendererChoice::Renderer::GL ? "GL"
                                                                               : "Software") +
               std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

} // namespace
