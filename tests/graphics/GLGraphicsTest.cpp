/*
 * Exercises the graphics layer against a driver that records its calls, covering letterboxing, the
 * draw queue, batching, clipping, image quads, lines, text and matrices. Drawing adds commands to
 * a queue, which the tests read back through getQueuedCommands; present then turns the queue into
 * driver calls, which they read from m_driver. A test that looks at driver calls usually clears
 * the queue, draws, calls clearCalls and only then presents, so that the record holds nothing but
 * that one frame. Matrix and clip are taken when a command is queued, so resetting them before
 * present does not alter what was already drawn. Images and fonts are released by the test that
 * obtained them.
 */
#include <cmath>
#include <limits>
#include <string>

#include "core/Pi.h"
#include "graphics/Font.h"
#include "graphics/Matrix.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// ---- letterbox ---------------------------------------------------------------------------------

struct LetterboxCase {
    // The size handed to setVideoMode. A negative width stands for full screen, where the expected
    // values follow from the monitor's size instead.
    int width;
    int height;
    // The largest 4:3 area that fits the window, in pixels. A 900 x 700 window is limited by its
    // width: 900 * 3 / 4 gives a height of 675.
    float viewportWidth;
    float viewportHeight;
    // Half of what is left over on each axis, so the area is centred: (700 - 675) / 2 = 12.5 for
    // the 900 x 700 window.
    float offsetX;
    float offsetY;
    // Logical units per pixel, not pixels per unit: the logical space is 800 wide, so a 1280-pixel
    // viewport gives 800 / 1280 = 0.625.
    float scale;
    // x, y, width and height as the driver gets them, in whole pixels. The offset loses its
    // fraction here, 12.5 becoming 12, while getViewportOffset keeps it.
    int glViewport[4];
};

// The parameter interface is mixed in beside the shared fixture, so each case runs as a test of
// its own with a fresh SetUp and TearDown.
class LetterboxTest : public GraphicsTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(LetterboxTest, FitsTheLogicalSpaceAtFourToThree) {
    const LetterboxCase& c = GetParam();
    m_driver.clearCalls();
    m_graphics->setVideoMode(c.width, c.height);

    float width = 0;
    float height = 0;
    m_graphics->getViewportSize(width, height);
    EXPECT_FLOAT_EQ(width, c.viewportWidth);
    EXPECT_FLOAT_EQ(height, c.viewportHeight);
    EXPECT_FLOAT_EQ(m_graphics->getViewportOffset().x, c.offsetX);
    EXPECT_FLOAT_EQ(m_graphics->getViewportOffset().y, c.offsetY);
    EXPECT_FLOAT_EQ(m_graphics->getViewportOffset().z, 0.0f);
    EXPECT_FLOAT_EQ(m_graphics->getScale(), c.scale);

    const auto viewports = m_driver.callsNamed("setViewport");
    // A mode change must set the viewport exactly once. The assertion also guards the index into
    // the list below.
    ASSERT_EQ(viewports.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(viewports[0].args[i], static_cast<float>(c.glViewport[i])) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxTest,
    ::testing::Values(LetterboxCase{800, 600, 800, 600, 0, 0, 1.0f, {0, 0, 800, 600}},
                      LetterboxCase{1040, 780, 1040, 780, 0, 0, 0.7692308f, {0, 0, 1040, 780}},
                      LetterboxCase{1280, 960, 1280, 960, 0, 0, 0.625f, {0, 0, 1280, 960}},
                      // full screen on a 1440 x 900 monitor
                      LetterboxCase{-1, -1, 1200, 900, 120, 0, 0.6666667f, {120, 0, 1200, 900}},
                      LetterboxCase{900, 700, 900, 675, 0, 12.5f, 800.0f / 900, {0, 12, 900, 675}},
                      LetterboxCase{1200, 600, 800, 600, 200, 0, 1.0f, {200, 0, 800, 600}},
                      LetterboxCase{800, 700, 800, 600, 0, 50, 1.0f, {0, 50, 800, 600}}),
    [](const ::testing::TestParamInfo<LetterboxCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the minus
        // sign of -1 must not reach them.
        return info.param.width < 0
                   ? std::string("FullScreen")
                   : std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// ---- queue and batches
// ---------------------------------------------------------------------------

// Each quad is told apart by its red channel.
void fillTagged(GLGraphics& graphics, float tag, float z) {
    // The z of the position becomes the depth of the command. Tags go up to 6, so the tests rely
    // on colours passing through the queue and the driver unclamped.
    graphics.fillRect(Color(tag, 0, 0, 1), Vector3(0, 0, z), Vector3(10, 10, 0));
}

std::vector<float> tagsOf(const std::vector<DrawCommand>& commands) {
    std::vector<float> tags;
    for (const DrawCommand& command : commands) {
        tags.push_back(command.colour[0]);
    }
    return tags;
}

// Reads the tags back from the driver, whose "quad" record has the red channel as its first
// argument. Comparing with tagsOf shows whether present kept the order of the queue.
std::vector<float> drawnTags(const RecordingRenderDriver& driver) {
    std::vector<float> tags;
    for (const auto& call : driver.callsNamed("quad")) {
        tags.push_back(call.args[0]);
    }
    return tags;
}

TEST_F(GraphicsTest, QueueDrawsAscendingDepthInSubmissionOrderWithinADepth) {
    m_graphics->clear();
    fillTagged(*m_graphics, 1, 0.5f);
    fillTagged(*m_graphics, 2, -0.25f);
    fillTagged(*m_graphics, 3, 0.5f);
    fillTagged(*m_graphics, 4, 0.0f);
    // Negative zero compares equal to zero, so 5 has to stay behind 4. Ordering by the bits or the
    // sign would swap them.
    fillTagged(*m_graphics, 5, -0.0f);
    // NaN is neither less than nor greater than another depth, so it has no place in a sorted
    // queue. The expected list has no 6: such a quad is dropped when it is drawn.
    fillTagged(*m_graphics, 6, std::numeric_limits<float>::quiet_NaN());

    const std::vector<float> expected = {2, 4, 5, 1, 3};
    EXPECT_EQ(tagsOf(m_graphics->getQueuedCommands()), expected);
    m_driver.clearCalls();
    m_graphics->present();
    EXPECT_EQ(drawnTags(m_driver), expected);
}

TEST_F(GraphicsTest, DepthIsTheAnchorsZAfterTheMatrix) {
    m_graphics->clear();
    m_graphics->pushMatrix();
    m_graphics->translate(Vector3(0, 0, -0.5f));
    m_graphics->scale(Vector3(1, 1, 0.5f));
    // The scale was applied last, so it reaches the point first: 0.5 * 0.5 - 0.5 = -0.25. The
    // opposite order would give (0.5 - 0.5) * 0.5 = 0.
    fillTagged(*m_graphics, 1, 0.5f);
    m_graphics->popMatrix();
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].depth, -0.25f);
}

TEST_F(GraphicsTest, ClearEmptiesTheQueueButPresentKeepsIt) {
    m_graphics->clear();
    fillTagged(*m_graphics, 1, 0);
    m_graphics->present();
    // Presenting does not consume the queue, so a caller that skips clear would add its next frame
    // on top of this one.
    EXPECT_EQ(m_graphics->getQueuedCommands().size(), 1u);
    m_graphics->clear();
    EXPECT_TRUE(m_graphics->getQueuedCommands().empty());
}

TEST_F(GraphicsTest, OneBatchPerRunOfTextureMatrixAndClip) {
    GLImage* a = makeImage(8, 8);
    GLImage* b = makeImage(8, 8);
    m_graphics->clear();
    const Color white(1, 1, 1, 1);
    m_graphics->drawImage(a, Vector3(), 0, white);
    m_graphics->drawImage(a, Vector3(), 0, Color(0, 1, 0, 1)); // colour never splits
    m_graphics->drawImage(b, Vector3(), 0, white);             // texture splits
    m_graphics->translate(Vector3(5, 0, 0));
    m_graphics->drawImage(b, Vector3(), 0, white); // matrix splits
    m_graphics->loadIdentity();
    m_graphics->setClipRect(Rect(0, 0, 50, 50));
    m_graphics->drawImage(b, Vector3(), 0, white); // clip splits
    m_graphics->drawImage(b, Vector3(), 0, white);
    // The last two images are still waiting in the queue here. They must be drawn clipped all the
    // same, since each command carries the clip it was queued with.
    m_graphics->clearClipRect();

    m_driver.clearCalls();
    m_graphics->present();
    EXPECT_EQ(m_driver.count("quad"), 6);
    // The batches are a and a, then b, then the translated b, then the two clipped b's: 2 + 1 + 1
    // + 2 quads.
    EXPECT_EQ(m_driver.count("beginQuads"), 4);
    EXPECT_EQ(m_driver.count("endQuads"), 4);
    // The matrix is loaded once for the identity at the start, once for the translated
    // batch and once more going back.
    EXPECT_EQ(m_driver.count("loadModelview"), 3);
    const auto binds = m_driver.callsNamed("bindTexture");
    // A texture is bound only when it differs from the one already bound, so the three batches
    // that use b share one bind.
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].args[0], static_cast<float>(a->getTexture()));
    EXPECT_EQ(binds[1].args[0], static_cast<float>(b->getTexture()));
    EXPECT_EQ(m_driver.calls().back().name, "swapBuffers");
    a->release();
    b->release();
}

// The last texture switch before the first quad of a frame, or "" when there is none.
std::string textureStateBeforeFirstQuad(const RecordingRenderDriver& driver) {
    std::string state;
    for (const auto& call : driver.calls()) {
        if (call.name == "quad") {
            return state;
        }
        if (call.name == "enable texture2D" || call.name == "disable texture2D") {
            state = call.name;
        }
    }
    return state;
}

// The first frame ends with texturing switched on. The second must switch it off itself before its
// quad, or the flat fill would be drawn with the image's texture.
TEST_F(GraphicsTest, UntexturedQuadIsFlatEvenAfterATexturedFrame) {
    GLImage* image = makeImage(8, 8);
    m_graphics->clear();
    m_graphics->drawImage(image, Vector3(), 0, kWhite);
    m_graphics->present();

    m_graphics->clear();
    fillTagged(*m_graphics, 1, 0);
    m_driver.clearCalls();
    m_graphics->present();
    EXPECT_EQ(m_driver.count("quad"), 1);
    EXPECT_EQ(textureStateBeforeFirstQuad(m_driver), "disable texture2D");
    image->release();
}

// Texture 0 marks a command as flat. The image is not skipped: it still takes its place in the
// queue, just without a texture.
TEST_F(GraphicsTest, AnImageDrawnBeforeItsUploadIsQueuedFlat) {
    std::vector<uint32_t> pixels(4, 0xFFFFFFFFu);
    Image* image = m_graphics->createImage(pixels.data(), 16, 2, 2, 8);
    m_graphics->clear();
    m_graphics->drawImage(image, Vector3(), 0, kWhite);
    EXPECT_EQ(m_graphics->getQueuedCommands()[0].texture, 0u);
    image->release();
}

// ---- clipping
// ------------------------------------------------------------------------------------

struct ScissorCase {
    int width;
    int height;
    // The clip as the caller gives it, in logical units: left, top, right, bottom.
    Rect clip;
    // The same edges in viewport pixels, before the letterbox offset is added. At full screen the
    // scale is 2/3, so 100, 100, 400, 300 becomes 150, 150, 600, 450.
    float stored[4];
    // x, y, width and height with y counted from the bottom, as OpenGL does. For the full-screen
    // case: x = 150 + 120 = 270, y = 900 - 450 = 450, width = 600 - 150 + 1 = 451, height = 450 -
    // 150 + 1 = 301.
    int box[4];
};

class ScissorTest : public GraphicsTest, public ::testing::WithParamInterface<ScissorCase> {};

TEST_P(ScissorTest, ClipBecomesAScissorBoxOnePixelLarger) {
    const ScissorCase& c = GetParam();
    m_graphics->setVideoMode(c.width, c.height);
    m_graphics->setClipRect(c.clip);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(m_graphics->getClipRect()[i], c.stored[i]) << "entry " << i;
    }
    // The clip was set before this call and is expected on the quad after it, so clear may empty
    // the queue but must leave the clip in place.
    m_graphics->clear();
    fillTagged(*m_graphics, 1, 0);
    m_graphics->clearClipRect();
    m_driver.clearCalls();
    m_graphics->present();
    const auto boxes = m_driver.callsNamed("setScissor");
    ASSERT_EQ(boxes.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[0].args[i], static_cast<float>(c.box[i])) << "entry " << i;
    }
    const int scissorOn = m_driver.indexOf("enable scissor");
    // Without this check a missing enable, reported as a negative index, would pass the comparison
    // with the quad's index below.
    ASSERT_GE(scissorOn, 0);
    EXPECT_LT(scissorOn, m_driver.indexOf("quad"));
    // Clipping must be switched off again after it was switched on, or it would carry over into
    // whatever is drawn next.
    EXPECT_GT(m_driver.indexOf("disable scissor", scissorOn), scissorOn);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ScissorTest,
    ::testing::Values(
        // a reversed rectangle collapses to one pixel
        ScissorCase{800, 600, Rect(100, 100, 50, 50), {100, 100, 100, 100}, {100, 500, 1, 1}},
        ScissorCase{800, 600, Rect(10, 20, 110, 70), {10, 20, 110, 70}, {10, 530, 101, 51}},
        ScissorCase{-1, -1, Rect(100, 100, 400, 300), {150, 150, 600, 450}, {270, 450, 451, 301}},
        ScissorCase{1200, 600, Rect(0, 0, 800, 600), {0, 0, 800, 600}, {200, 0, 801, 601}}),
    [](const ::testing::TestParamInfo<ScissorCase>& info) {
        // Two cases share the 800 x 600 size, and test names must be unique, so the index is used
        // instead of the size.
        return "Case" + std::to_string(info.index);
    });

TEST_F(GraphicsTest, TransformedClipTakesTheCornersThroughTheMatrix) {
    m_graphics->translate(Vector3(100, 50, 0));
    m_graphics->scale(Vector3(2, 2, 1));
    m_graphics->setClipRectTransformed(Rect(10, 10, 20, 30));
    // Each corner is doubled and then moved: 10 * 2 + 100 = 120 and 10 * 2 + 50 = 70, then 20 * 2
    // + 100 = 140 and 30 * 2 + 50 = 110.
    const float expected[4] = {120, 70, 140, 110};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(m_graphics->getClipRect()[i], expected[i]);
    }
}

// ---- image quads
// ---------------------------------------------------------------------------------

struct FlipCase {
    int flip;
    float texRect[4];
};

class FlipTest : public GraphicsTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, FlipSwapsTheTextureEdges) {
    GLImage* image = makeImage(100, 50);
    m_graphics->clear();
    // The position names the point of the image that lands on the origin, so it is subtracted: the
    // corner goes to (-10, -5) and the opposite one to (100 - 10, 50 - 5) = (90, 45).
    m_graphics->drawImage(image, Vector3(10, 5, 0), GetParam().flip, kWhite);
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(commands[0].texRect[i], GetParam().texRect[i]) << "entry " << i;
    }
    // The quad stays where it was whatever the flip.
    const float quad[4] = {-10, -5, 90, 45};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(commands[0].quad[i], quad[i]);
    }
    image->release();
}

const float kS1 = 0.5f / 128, kT1 = 0.5f / 64, kS2 = 99.5f / 128, kT2 = 49.5f / 64;
// Flip 1 swaps left and right, 2 swaps top and bottom, and 3 does both. A value outside 0 to 3
// leaves the texture rectangle all zero, but the quad is still queued.
INSTANTIATE_TEST_SUITE_P(Flips, FlipTest,
                         ::testing::Values(FlipCase{0, {kS1, kT1, kS2, kT2}},
                                           FlipCase{1, {kS2, kT1, kS1, kT2}},
                                           FlipCase{2, {kS1, kT2, kS2, kT1}},
                                           FlipCase{3, {kS2, kT2, kS1, kT1}},
                                           FlipCase{7, {0, 0, 0, 0}}, FlipCase{-1, {0, 0, 0, 0}}),
                         [](const ::testing::TestParamInfo<FlipCase>& info) {
                             // The index is used because the flip value -1 would put a minus sign
                             // in the test name.
                             return "Flip" + std::to_string(info.index);
                         });

TEST_F(GraphicsTest, TilingCutsTheLastColumnAndRow) {
    GLImage* tile = makeImage(64, 64);
    m_graphics->clear();
    m_graphics->drawImageTiled(tile, Vector3(0, 0, 0), Vector3(150, 100, 0), 0);
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 6u);
    struct Expected {
        float x, y, w, h;
    };
    // Tiles run row by row. A width of 150 takes two whole tiles and 150 - 128 = 22 of a third; a
    // height of 100 takes one whole tile and 100 - 64 = 36 of the next.
    const Expected tiles[6] = {{0, 0, 64, 64},  {64, 0, 64, 64},  {128, 0, 22, 64},
                               {0, 64, 64, 36}, {64, 64, 64, 36}, {128, 64, 22, 36}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(commands[i].quad[0], tiles[i].x);
        EXPECT_FLOAT_EQ(commands[i].quad[1], tiles[i].y);
        EXPECT_FLOAT_EQ(commands[i].quad[2] - commands[i].quad[0], tiles[i].w);
        EXPECT_FLOAT_EQ(commands[i].quad[3] - commands[i].quad[1], tiles[i].h);
        // The cut edge's texture coordinate is the fraction that remains, inset half a texel.
        const float right = tiles[i].w == 64 ? 63.5f / 64 : 21.5f / 64;
        const float bottom = tiles[i].h == 64 ? 63.5f / 64 : 35.5f / 64;
        EXPECT_FLOAT_EQ(commands[i].texRect[2], right);
        EXPECT_FLOAT_EQ(commands[i].texRect[3], bottom);
        // No colour is passed to this overload, and the tiles come out opaque white, which leaves
        // the image's own colours unchanged.
        EXPECT_FLOAT_EQ(commands[i].colour[0], 1.0f);
        EXPECT_FLOAT_EQ(commands[i].colour[3], 1.0f);
    }
    tile->release();
}

TEST_F(GraphicsTest, TilingAPartStepsByTheWholeImageAndCutsFromItsLeftEdge) {
    GLImage* tile = makeImage(64, 64);
    m_graphics->clear();
    m_graphics->drawImageTiledPart(tile, Vector3(), Vector3(96, 64, 0), Rect(0.5f, 0, 1, 1), 0,
                                   kWhite);
    const auto commands = m_graphics->getQueuedCommands();
    // The second tile has no width left, yet it is still queued, so a count of commands here is
    // not a count of visible tiles.
    ASSERT_EQ(commands.size(), 2u);
    // Tiles start a whole image apart, each as wide as the part; the cut tile's right edge is
    // the remaining 32 / 64 of the image, which here meets its left edge.
    EXPECT_FLOAT_EQ(commands[0].quad[0], 0);
    EXPECT_FLOAT_EQ(commands[0].quad[2], 32);
    EXPECT_FLOAT_EQ(commands[1].quad[0], 64);
    EXPECT_FLOAT_EQ(commands[1].quad[2], 64);
    tile->release();
}

TEST_F(GraphicsTest, TilingDrawsNothingForAnEmptyAreaOrAZeroSidedImage) {
    GLImage* tile = makeImage(64, 64);
    // One element is allocated because data() of an empty vector may be null; the size passed on
    // is still 0.
    std::vector<uint32_t> none(1, 0);
    Image* empty = m_graphics->createImage(none.data(), 0, 0, 16, 0);
    m_graphics->clear();
    m_graphics->drawImageTiled(tile, Vector3(), Vector3(150, 0, 0), 0);
    m_graphics->drawImageTiled(tile, Vector3(), Vector3(150, -5, 0), 0);
    m_graphics->drawImageTiled(tile, Vector3(), Vector3(0, 100, 0), 0);
    // Tiles are placed one image width apart, so with a width of 0 the steps would never cross the
    // area. The call has to return before it starts stepping.
    m_graphics->drawImageTiled(empty, Vector3(), Vector3(150, 100, 0), 0);
    EXPECT_TRUE(m_graphics->getQueuedCommands().empty());
    tile->release();
    empty->release();
}

TEST_F(GraphicsTest, LineIsABarAlongItsDirection) {
    m_graphics->clear();
    // The first vector is the line's extent and the second is subtracted like other positions, so
    // the line runs from (5, 5) to (5, 15). Turned a quarter, the bar's first corner is at (6, 4)
    // and its last at (4, 16).
    m_graphics->drawLine(Vector3(0, 10, 0), Vector3(-5, -5, 0), kWhite, 2);
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 1u);
    // The bar runs from one unit before the start to one past the end, two wide.
    const Vector3 a =
        transformPoint(commands[0].matrix, Vector3(commands[0].quad[0], commands[0].quad[1], 0));
    const Vector3 b =
        transformPoint(commands[0].matrix, Vector3(commands[0].quad[2], commands[0].quad[3], 0));
    EXPECT_NEAR(a.x, 6, 1e-5);
    EXPECT_NEAR(a.y, 4, 1e-5);
    EXPECT_NEAR(b.x, 4, 1e-5);
    EXPECT_NEAR(b.y, 16, 1e-5);
    // The turn is made on a pushed matrix, which must be popped again once the bar is queued.
    EXPECT_EQ(m_graphics->getMatrixDepth(), 0);
}

// A line with no extent has no direction to turn to. Leaving early must not skip a pop or keep a
// partial transform, so both the stack depth and all 16 matrix entries are compared.
TEST_F(GraphicsTest, ZeroLineDrawsNothingAndKeepsTheMatrix) {
    m_graphics->translate(Vector3(3, 4, 0));
    const std::vector<float> before(m_graphics->getCurrentMatrix(),
                                    m_graphics->getCurrentMatrix() + 16);
    m_graphics->clear();
    m_graphics->drawLine(Vector3(0, 0, 0), Vector3(1, 1, 0), kWhite, 10);
    EXPECT_TRUE(m_graphics->getQueuedCommands().empty());
    EXPECT_EQ(m_graphics->getMatrixDepth(), 0);
    EXPECT_EQ(
        std::vector<float>(m_graphics->getCurrentMatrix(), m_graphics->getCurrentMatrix() + 16),
        before);
}

// ---- text
// ----------------------------------------------------------------------------------------

TEST_F(GraphicsTest, EachLineOfTextStepsDownByItsHeightPlusThree) {
    Font* font = m_graphics->getFont("VeraBd.ttf", 14);
    m_graphics->clear();
    m_graphics->drawText("A\nB", font, kWhite, Vector3(-10, -20, 0));
    auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_FLOAT_EQ(commands[0].quad[1], 20);
    EXPECT_FLOAT_EQ(commands[1].quad[1], 20 + font->getHeight("A") + 3);
    // Each line is rendered into a texture of its own, so the two different strings cannot share
    // one.
    EXPECT_NE(commands[0].texture, commands[1].texture);

    // A trailing newline only adds an empty line, which draws nothing.
    m_graphics->clear();
    m_graphics->drawText("A\n", font, kWhite, Vector3());
    EXPECT_EQ(m_graphics->getQueuedCommands().size(), 1u);

    // An empty line in the middle still moves the next one down by 3.
    m_graphics->clear();
    m_graphics->drawText("A\n\nB", font, kWhite, Vector3());
    commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 2u);
    // The empty line has height 0 but still adds the gap of 3, so B lies at the height of A plus
    // two gaps.
    EXPECT_FLOAT_EQ(commands[1].quad[1], font->getHeight("A") + 3 + 3);
    font->release();
}

TEST_F(GraphicsTest, CentredTextCentresEveryLineOnTheOrigin) {
    Font* font = m_graphics->getFont("VeraBd.ttf", 12);
    m_graphics->clear();
    m_graphics->drawTextCentered("Wide line\nab", font, kWhite, Vector3(0, 0, 0));
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 2u);
    // The halving is done on integers before the conversion to float: a width of 75 would start
    // the line at -37, not -37.5, which keeps it on whole units.
    EXPECT_FLOAT_EQ(commands[0].quad[0], -static_cast<float>(font->getWidth("Wide line") / 2));
    EXPECT_FLOAT_EQ(commands[1].quad[0], -static_cast<float>(font->getWidth("ab") / 2));
    // The colour travels with the text.
    EXPECT_FLOAT_EQ(commands[1].colour[0], 1.0f);
    font->release();
}

// ---- matrices
// ------------------------------------------------------------------------------------

TEST(MatrixTest, TransformDividesByW) {
    float m[16];
    setIdentity(m);
    // Entry 15 makes w equal to 2, and entry 12 is the x translation. So x = (2 + 4) / 2 = 3, y =
    // 6 / 2 = 3 and z = 8 / 2 = 4.
    m[15] = 2.0f;
    m[12] = 4.0f;
    const Vector3 p = transformPoint(m, Vector3(2, 6, 8));
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 3);
    EXPECT_FLOAT_EQ(p.z, 4);
}

TEST_F(GraphicsTest, RotateTurnsXTowardY) {
    m_graphics->rotate(PI / 2);
    const Vector3 p = transformPoint(m_graphics->getCurrentMatrix(), Vector3(1, 0, 0));
    // The cosine of a float PI / 2 is not exactly zero, so the comparison needs a tolerance.
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
}

// A push keeps the current matrix in effect, so the 40 translations add up to 40. That is deeper
// than the 32 levels OpenGL guarantees for its own modelview stack.
TEST_F(GraphicsTest, MatrixStackHoldsManyLevelsAndRestoresEach) {
    for (int i = 0; i < 40; ++i) {
        m_graphics->pushMatrix();
        m_graphics->translate(Vector3(1, 0, 0));
    }
    EXPECT_FLOAT_EQ(m_graphics->getCurrentMatrix()[12], 40);
    for (int i = 0; i < 40; ++i) {
        m_graphics->popMatrix();
    }
    EXPECT_FLOAT_EQ(m_graphics->getCurrentMatrix()[12], 0);
    // Popping past the bottom leaves the matrix alone.
    m_graphics->translate(Vector3(7, 0, 0));
    // The stack is empty at this point, so the pop has nothing to restore and must keep the
    // translation of 7 instead of resetting it.
    m_graphics->popMatrix();
    EXPECT_FLOAT_EQ(m_graphics->getCurrentMatrix()[12], 7);
}

} // namespace
