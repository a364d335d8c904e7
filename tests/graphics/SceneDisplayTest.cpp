// The test scene drawn for real under X on each driver: pixel probes on the read-back frame, at
// several window sizes and across the switch to full screen and back. Frames are kept as PNGs in
// <build>/test-output/render/ for a look by eye.

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/RefPtr.h"
#include "graphics/Font.h"
#include "graphics/GLGraphics.h"
#include "graphics/GLImage.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/graphics/TestScene.h"
#include "tools/png/PngWriter.h"

namespace {

// One read-back pixel with 0 to 255 channels, held as ints so that near() can subtract two of them
// without wrapping. Alpha is dropped.
struct Pixel {
    int r, g, b;
};

// Owns the pixels of one captured frame, together with the scale and viewport offset in force when
// it was built. Both are stored by value, so logical() stays right for this frame even after a
// later setVideoMode().
class Frame {
public:
    Frame(std::vector<uint8_t> rgba, int width, int height, const GLGraphics& graphics)
        : m_rgba(std::move(rgba)), m_width(width), m_height(height), m_scale(graphics.getScale()),
          m_offset(graphics.getViewportOffset()) {}

    // Reads four bytes per pixel, row by row. The point must lie inside the frame, as nothing here
    // checks it. In a 1200-wide frame, (100, 300) is pixel 300 * 1200 + 100 = 360100, so its bytes
    // start at 1440400.
    Pixel window(int x, int y) const {
        const uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
        return Pixel{p[0], p[1], p[2]};
    }
    // The pixel under a logical point.
    Pixel logical(float x, float y) const {
        // m_scale is logical units per window pixel, so dividing by it gives pixels, and the
        // offset then skips the letterbox bars. At 1200 x 600 the scale is 1 and the offset (200,
        // 0), so logical (10, 590) is window pixel (210, 590).
        return window(static_cast<int>(m_offset.x + x / m_scale),
                      static_cast<int>(m_offset.y + y / m_scale));
    }
    void save(const std::string& name) const {
        const char* output = std::getenv("BLOOP_TEST_OUTPUT");
        const std::string dir = std::string(output != nullptr ? output : ".") + "/render";
        // The result is ignored because the directory usually exists from an earlier frame. Only
        // the last level is made, so the parent must already be there.
        mkdir(dir.c_str(), 0755);
        writePng((dir + "/" + name + ".png").c_str(), m_rgba.data(), m_width, m_height,
                 m_width * 4);
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    float scale() const { return m_scale; }
    const Vector3& offset() const { return m_offset; }

private:
    std::vector<uint8_t> m_rgba;
    int m_width;
    int m_height;
    float m_scale;
    Vector3 m_offset;
};

::testing::AssertionResult near(const Pixel& got, unsigned rgb, int tolerance = 2) {
    // Unpacks 0xRRGGBB: 0x000040 becomes (0, 0, 64). Red is not masked, so the bits above the low
    // 24 must be zero.
    const Pixel want{static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF),
                     static_cast<int>(rgb & 0xFF)};
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

unsigned rgbOf(const Color& c) {
    // Adding 0.5 rounds to the nearest step: 0.15 * 255 = 38.25 gives 38, so the scene's
    // background is 0x262626. Channels must lie in 0..1, or one would spill into its neighbour
    // when they are packed.
    auto channel = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

class SceneDisplayTest : public WindowGraphicsTest {
protected:
    void SetUp() override {
        WindowGraphicsTest::SetUp();
        // The scene needs a graphics object to make its images and fonts, so none is built when
        // the base set-up leaves m_graphics null.
        if (m_graphics) {
            m_scene = RefPtr<TestScene>::adopt(new TestScene(m_graphics.get()));
        }
    }
    void TearDown() override {
        // Dropped before the base tear-down, because the scene's destructor releases images and
        // fonts that came from m_graphics.
        m_scene = nullptr;
        WindowGraphicsTest::TearDown();
    }

    // Draws and reads back one frame in the current video mode. The capture is asked for before
    // the frame is presented and collected after it. A failed capture is reported with
    // EXPECT_TRUE, since gtest's ASSERT macros cannot be used in a function that returns a value.
    Frame render(const std::string& name) {
        m_graphics->captureNextFrame();
        m_graphics->clear();
        m_scene->draw(m_graphics.get());
        m_graphics->present();
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(m_graphics->takeCapturedFrame(rgba, width, height));
        Frame frame(std::move(rgba), width, height, *m_graphics);
        // The driver word keeps one driver's picture from overwriting the other's.
        frame.save(name + "_" + driverWord());
        return frame;
    }

    // Every probe of the scene, in logical units; passes at any window size.
    void probeScene(const Frame& frame) {
        const unsigned background = rgbOf(TestScene::background());
        EXPECT_TRUE(near(frame.logical(10, 590), background));

        // Quadrants of the image as each flip places them: flip 1 mirrors left-right, 2
        // top-bottom, 3 both.
        const unsigned quadrants[4][4] = {{TestScene::kTopLeft, TestScene::kTopRight,
                                           TestScene::kBottomLeft, TestScene::kBottomRight},
                                          {TestScene::kTopRight, TestScene::kTopLeft,
                                           TestScene::kBottomRight, TestScene::kBottomLeft},
                                          {TestScene::kBottomLeft, TestScene::kBottomRight,
                                           TestScene::kTopLeft, TestScene::kTopRight},
                                          {TestScene::kBottomRight, TestScene::kBottomLeft,
                                           TestScene::kTopRight, TestScene::kTopLeft}};
        // Each probe sits in the middle of a quadrant, well away from the seams where filtering
        // could blend two colours. For flip 1 the corner is (140, 20), so the first probe is at
        // (165, 32.5) and expects green, the image's top-right colour.
        for (int flip = 0; flip < 4; ++flip) {
            SCOPED_TRACE("flip " + std::to_string(flip));
            const Vector3 c = TestScene::flipImageCorner(flip);
            const float w = TestScene::kFlipImageWidth;
            const float h = TestScene::kFlipImageHeight;
            EXPECT_TRUE(near(frame.logical(c.x + w / 4, c.y + h / 4), quadrants[flip][0]));
            EXPECT_TRUE(near(frame.logical(c.x + 3 * w / 4, c.y + h / 4), quadrants[flip][1]));
            EXPECT_TRUE(near(frame.logical(c.x + w / 4, c.y + 3 * h / 4), quadrants[flip][2]));
            EXPECT_TRUE(near(frame.logical(c.x + 3 * w / 4, c.y + 3 * h / 4), quadrants[flip][3]));
            // Just outside the image lies the background.
            EXPECT_TRUE(near(frame.logical(c.x + w + 4, c.y + h / 4), background));
        }

        // The earlier-queued red quad has the larger z and covers the green one.
        const Rect front = TestScene::frontQuad();
        const Rect back = TestScene::backQuad();
        // The middle of the overlap: x is (550 + 600) / 2 = 575 and y is (350 + 400) / 2 = 375.
        // The next two probes take a point that only one quad covers, so a missing quad is told
        // apart from a wrong depth order.
        EXPECT_TRUE(
            near(frame.logical((back.x1 + front.x2) / 2, (back.y1 + front.y2) / 2), 0xFF0000));
        EXPECT_TRUE(near(frame.logical(front.x1 + 10, front.y1 + 10), 0xFF0000));
        EXPECT_TRUE(near(frame.logical(back.x2 - 10, back.y2 - 10), 0x00FF00));

        // The clip holds: the square shows inside it and nowhere else.
        const Rect clip = TestScene::clipRect();
        const Rect square = TestScene::clippedSquare();
        const unsigned magenta = rgbOf(TestScene::clippedColour());
        EXPECT_TRUE(near(frame.logical((clip.x1 + clip.x2) / 2, (clip.y1 + clip.y2) / 2), magenta));
        EXPECT_TRUE(near(frame.logical(clip.x1 + 2, clip.y1 + 2), magenta));
        // This point, (270, 270), and the next, (364, 364), lie inside the 260..400 square but
        // outside the clip. Background there shows that the clip cut the square.
        EXPECT_TRUE(near(frame.logical(square.x1 + 10, square.y1 + 10), background));
        EXPECT_TRUE(near(frame.logical(clip.x2 + 4, clip.y2 + 4), background));

        probeText(frame, TestScene::plainText(), m_scene->getPlainFont(),
                  TestScene::plainTextCorner().x, TestScene::plainTextCorner().y,
                  TestScene::plainTint());
        Font* centred = m_scene->getCentredFont();
        // probeText() wants a left edge, so half the measured width is taken off the centre: a
        // width of 120 would give 400 - 60 = 340.
        const float left = TestScene::centredTextTop().x -
                           static_cast<float>(centred->getWidth(TestScene::centredText()) / 2);
        probeText(frame, TestScene::centredText(), centred, left, TestScene::centredTextTop().y,
                  TestScene::centredTint());
    }

    // The tint shows inside the text's box and not in a ring around it.
    void probeText(const Frame& frame, const char* text, Font* font, float left, float top,
                   const Color& tint) {
        SCOPED_TRACE(text);
        const float right = left + static_cast<float>(font->getWidth(text));
        const float bottom = top + static_cast<float>(font->getHeight(text));
        const unsigned rgb = rgbOf(tint);
        int inside = 0;
        int outside = 0;
        // One window pixel in logical units, so the scan visits neighbouring pixels at every
        // window size. At 1280 x 960 it is 1 / 1.6 = 0.625.
        const float step = frame.scale();
        // The scan reaches 8 units beyond the box on each side. That ring must stay inside the
        // frame and free of other drawings close to the tint, or they would count as stray ink.
        for (float y = top - 8; y < bottom + 8; y += step) {
            for (float x = left - 8; x < right + 8; x += step) {
                // The wide tolerance accepts nearly solid ink and passes over glyph edges that
                // blend further into the background.
                if (!near(frame.logical(x, y), rgb, 40)) {
                    continue;
                }
                // One unit of slack around the box keeps ink that rounding moved onto its edge
                // from counting as outside.
                const bool in = x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
                ++(in ? inside : outside);
            }
        }
        // A minimum, not an exact count, because the number of inked pixels changes with the
        // scale.
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }

    RefPtr<TestScene> m_scene;
};

TEST_P(SceneDisplayTest, SceneIsRightInAWideWindowWithBars) {
    // Wider than 4:3, so the height sets the scale at 1 and the 800-wide picture leaves bars of
    // (1200 - 800) / 2 = 200 pixels on each side.
    m_graphics->setVideoMode(1200, 600);
    const Frame frame = render("scene_1200x600");
    // Fatal checks, because the probes below index the buffer by these dimensions.
    ASSERT_EQ(frame.width(), 1200);
    ASSERT_EQ(frame.height(), 600);
    EXPECT_TRUE(near(frame.window(100, 300), 0x000040));
    EXPECT_TRUE(near(frame.window(1100, 300), 0x000040));
    // Column 199 is the last of the left bar and 1000 the first of the right one, so a viewport
    // one pixel too wide at either side fails here.
    EXPECT_TRUE(near(frame.window(199, 10), 0x000040));
    EXPECT_TRUE(near(frame.window(1000, 10), 0x000040));
    probeScene(frame);
}

TEST_P(SceneDisplayTest, SceneSurvivesResizesAndFullScreenWithoutRemakingImages) {
    // Pointers and count are taken before the first mode change, as the baseline for each step
    // below.
    Image* images[3] = {m_scene->getFlipImage(), m_scene->getTileImage(), m_scene->getSheetImage()};
    const int liveImages = m_graphics->getLiveImageCount();

    struct Step {
        int width;
        int height;
        const char* name;
    };
    // A width of -1 asks for full screen. The order matters: full screen is entered from one
    // window size and left for another, and a last resize follows the return.
    const Step steps[] = {{1040, 780, "scene_1040x780"},
                          {-1, -1, "scene_full"},
                          {800, 600, "scene_back_800x600"},
                          {1280, 960, "scene_1280x960"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_graphics->setVideoMode(step.width, step.height);
        EXPECT_EQ(m_graphics->isFullScreen(), step.width == -1);
        const Frame frame = render(step.name);
        probeScene(frame);
        EXPECT_EQ(m_graphics->getLiveImageCount(), liveImages);
        EXPECT_EQ(m_scene->getFlipImage(), images[0]);
        // Zero is never the name of a GL texture object, so this shows that each image still holds
        // one. It also covers the tile and sheet images, whose colours probeScene() does not
        // sample.
        for (Image* image : images) {
            EXPECT_NE(static_cast<GLImage*>(image)->getTexture(), 0u);
        }
    }
}

BLOOP_ON_BOTH_DRIVERS(SceneDisplayTest);

} // namespace
