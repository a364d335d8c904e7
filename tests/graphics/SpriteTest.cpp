/*
 * Checks that a sprite divides one image into an equal grid of frames, shares ownership of that
 * image, and ends the process on a bad frame index or an empty grid. The parametrised cases
 * compare a frame's rectangle first and then the command queued when the same frame is drawn.
 * Images start with one reference held by the test, which each test releases itself, and the live
 * image count shows when the last reference has gone.
 */
#include <string>

#include "graphics/Sprite.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

// The rectangle is in fractions of the image, not pixels.
struct FrameCase {
    int frame;
    Rect rect;
};

class SpriteFrameTest : public GraphicsTest, public ::testing::WithParamInterface<FrameCase> {};

// 12 frames in 3 rows of 4 columns.
TEST_P(SpriteFrameTest, FramesRunRowByRowFromTheTopLeft) {
    GLImage* image = makeImage(128, 96);
    Sprite sprite(image, 12, 3, 4);
    // Frame 5 is row 5 / 4 = 1 and column 5 % 4 = 1, hence x from 1/4 to 2/4 and y from 1/3 to
    // 2/3.
    const Rect r = sprite.getFrameRect(GetParam().frame);
    EXPECT_FLOAT_EQ(r.x1, GetParam().rect.x1);
    EXPECT_FLOAT_EQ(r.y1, GetParam().rect.y1);
    EXPECT_FLOAT_EQ(r.x2, GetParam().rect.x2);
    EXPECT_FLOAT_EQ(r.y2, GetParam().rect.y2);

    // Drawn at the frame's pixel size, its texture coordinates inset within the frame.
    m_graphics->clear();
    m_graphics->drawSpriteFrame(&sprite, GetParam().frame, Vector3(), 0, kWhite);
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].quad[2], 32);
    EXPECT_FLOAT_EQ(commands[0].quad[3], 32);
    // The half-texel inset keeps filtering from reaching the next frame: for frame 5 the edges 32
    // and 64 become 32.5 / 128 and 63.5 / 128.
    EXPECT_FLOAT_EQ(commands[0].texRect[0], (GetParam().rect.x1 * 128 + 0.5f) / 128);
    EXPECT_FLOAT_EQ(commands[0].texRect[2], (GetParam().rect.x2 * 128 - 0.5f) / 128);
    image->release();
}

INSTANTIATE_TEST_SUITE_P(Frames, SpriteFrameTest,
                         ::testing::Values(FrameCase{0, Rect(0, 0, 0.25f, 1.0f / 3)},
                                           FrameCase{5, Rect(0.25f, 1.0f / 3, 0.5f, 2.0f / 3)},
                                           FrameCase{11, Rect(0.75f, 2.0f / 3, 1.0f, 1.0f)}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return "Frame" + std::to_string(info.param.frame);
                         });

TEST_F(GraphicsTest, SpriteHoldsItsImageAndMeasuresFrames) {
    GLImage* image = makeImage(100, 50);
    Sprite* sprite = new Sprite(image, 6, 2, 3);
    EXPECT_EQ(image->getRefCount(), 2);
    image->release();
    float width = 0;
    float height = 0;
    sprite->getFrameSize(width, height);
    // 100 / 3 is cut to 33 whole pixels, while the centre below keeps the exact fraction.
    EXPECT_FLOAT_EQ(width, 33);
    EXPECT_FLOAT_EQ(height, 25);
    EXPECT_FLOAT_EQ(sprite->getFrameCenter().x, 0.5f / 3);
    EXPECT_FLOAT_EQ(sprite->getFrameCenter().y, 0.25f);
    EXPECT_EQ(m_graphics->getLiveImageCount(), 1);
    sprite->release();
    EXPECT_EQ(m_graphics->getLiveImageCount(), 0);
}

TEST_F(GraphicsTest, SpriteFrameOutsideItsRangeOrAnEmptyGridEndsTheProgram) {
    // This style runs the test binary afresh for each death check instead of carrying on from a
    // bare fork, which matters once other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GLImage* image = makeImage(128, 96);
    Sprite sprite(image, 12, 3, 4);
    // Valid frames are 0 to 11, so 12 and -1 are the nearest values outside.
    EXPECT_DEATH(sprite.getFrameRect(12), "sprite frame out of range");
    EXPECT_DEATH(sprite.getFrameRect(-1), "sprite frame out of range");
    EXPECT_DEATH(m_graphics->drawSpriteFrame(&sprite, 12, Vector3(), 0, Color()),
                 "sprite frame out of range");
    EXPECT_DEATH(Sprite(image, 1, 0, 4), "at least one row");
    EXPECT_DEATH(Sprite(image, 1, 3, 0), "at least one row");
    image->release();
}

} // namespace
