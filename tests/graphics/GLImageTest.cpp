/*
 * Checks how an image's pixel size turns into a texture size, a texture rectangle and a drawn
 * quad. Each test makes a solid image through the fixture's renderer, then compares what the image
 * reports, what the recording driver kept or what the renderer queued with worked-out numbers. Two
 * tables feed the parameterized tests, one of whole sizes and one of parts. The tests release
 * their images themselves, while the renderer that made them still lives.
 */
#include <string>

#include "tests/graphics/GraphicsFixture.h"

namespace {

// The centre is half the image's own size, not the texture's: 65 x 1 sits in a 128 x 1 texture but
// centres on 32.5, 0.5.
struct SizeCase {
    int width;
    int height;
    int texWidth;
    int texHeight;
    float centerX;
    float centerY;
};

class ImageSizeTest : public GraphicsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ImageSizeTest, TextureSidesArePowersOfTwoAndTheRectInsetsHalfATexel) {
    const SizeCase& c = GetParam();
    GLImage* image = makeImage(c.width, c.height);
    EXPECT_EQ(image->getWidth(), c.width);
    EXPECT_EQ(image->getHeight(), c.height);
    EXPECT_EQ(image->getTextureWidth(), c.texWidth);
    EXPECT_EQ(image->getTextureHeight(), c.texHeight);
    const Rect& r = image->getTextureRect();
    // The divisor is the texture's side, so padding stays outside the rectangle: 100 in 128 runs
    // from 0.5 / 128 to 99.5 / 128, the centres of the first and last image columns.
    EXPECT_FLOAT_EQ(r.x1, 0.5f / c.texWidth);
    EXPECT_FLOAT_EQ(r.y1, 0.5f / c.texHeight);
    EXPECT_FLOAT_EQ(r.x2, (c.width - 0.5f) / c.texWidth);
    EXPECT_FLOAT_EQ(r.y2, (c.height - 0.5f) / c.texHeight);
    EXPECT_FLOAT_EQ(image->getCenter().x, c.centerX);
    EXPECT_FLOAT_EQ(image->getCenter().y, c.centerY);
    EXPECT_FLOAT_EQ(image->getCenter().z, 0);

    const RecordingRenderDriver::Texture* texture = m_driver.texture(image->getTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, c.texWidth);
    EXPECT_EQ(texture->height, c.texHeight);
    EXPECT_EQ(texture->filter, RenderDriver::Filter::Linear);
    EXPECT_TRUE(texture->repeat);
    image->release();
}

// Covers padding on both sides, a size that already fits, one just past a power of two, and 1 x 1,
// whose rectangle shrinks to a single point.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageSizeTest,
    ::testing::Values(SizeCase{100, 50, 128, 64, 50, 25}, SizeCase{64, 64, 64, 64, 32, 32},
                      SizeCase{65, 1, 128, 1, 32.5f, 0.5f}, SizeCase{3, 3, 4, 4, 1.5f, 1.5f},
                      SizeCase{1, 1, 1, 1, 0.5f, 0.5f}),
    [](const ::testing::TestParamInfo<SizeCase>& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(GraphicsTest, WhereTexturesMayHaveAnySizeAnImageIsNotPadded) {
    // SetUp has already built the renderer, so the video mode is set again after the driver's
    // answer changes and before the image is made.
    m_driver.setAnySizeTextures(true);
    m_graphics->setVideoMode(800, 600);
    GLImage* image = makeImage(100, 50);
    EXPECT_EQ(image->getTextureWidth(), 100);
    EXPECT_EQ(image->getTextureHeight(), 50);
    const Rect& r = image->getTextureRect();
    EXPECT_FLOAT_EQ(r.x1, 0.5f / 100);
    EXPECT_FLOAT_EQ(r.y2, 49.5f / 50);
    const RecordingRenderDriver::Texture* texture = m_driver.texture(image->getTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 100);
    EXPECT_EQ(texture->height, 50);
    EXPECT_EQ(texture->pixels.size(), 100u * 50u * 4u);
    image->release();
}

// The source is in fractions of the image, the expected result in fractions of the padded texture.
struct SourceCase {
    Rect source;
    Rect expected;
};

class SourceRectTest : public GraphicsTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceRectTest, EveryEdgeOfAPartIsInsetHalfATexel) {
    GLImage* image = makeImage(100, 50);
    // A left edge f maps to (100f + 0.5) / 128 and a right edge to (100f - 0.5) / 128, so halves
    // that meet at 0.5 end at 49.5 and start at 50.5.
    const Rect r = image->mapSourceRect(GetParam().source);
    EXPECT_FLOAT_EQ(r.x1, GetParam().expected.x1);
    EXPECT_FLOAT_EQ(r.y1, GetParam().expected.y1);
    EXPECT_FLOAT_EQ(r.x2, GetParam().expected.x2);
    EXPECT_FLOAT_EQ(r.y2, GetParam().expected.y2);
    image->release();
}

INSTANTIATE_TEST_SUITE_P(
    Parts, SourceRectTest,
    ::testing::Values(
        SourceCase{Rect(0, 0, 1, 1), Rect(0.5f / 128, 0.5f / 64, 99.5f / 128, 49.5f / 64)},
        SourceCase{Rect(0.5f, 0, 1, 1), Rect(50.5f / 128, 0.5f / 64, 99.5f / 128, 49.5f / 64)},
        SourceCase{Rect(0, 0, 0.5f, 1), Rect(0.5f / 128, 0.5f / 64, 49.5f / 128, 49.5f / 64)},
        SourceCase{Rect(0, 0.5f, 1, 1), Rect(0.5f / 128, 25.5f / 64, 99.5f / 128, 49.5f / 64)},
        // Beyond 1 the texture repeats; the mapping is not clamped.
        SourceCase{Rect(1, 0, 2, 1), Rect(100.5f / 128, 0.5f / 64, 199.5f / 128, 49.5f / 64)}),
    [](const ::testing::TestParamInfo<SourceCase>& info) {
        return "Part" + std::to_string(info.index);
    });

TEST_F(GraphicsTest, PartDrawnAtItsNaturalSize) {
    GLImage* image = makeImage(100, 50);
    m_graphics->clear();
    // Half of each side of 100 x 50 gives a quad of 50 x 25; the scaled draw takes its size from
    // the vector instead.
    m_graphics->drawImagePart(image, Vector3(0, 0, 0), Rect(0.5f, 0, 1, 0.5f), 0, kWhite);
    m_graphics->drawImageScaled(image, Vector3(0, 0, 0), Vector3(20, 30, 0), 0, kWhite);
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_FLOAT_EQ(commands[0].quad[2], 50);
    EXPECT_FLOAT_EQ(commands[0].quad[3], 25);
    EXPECT_FLOAT_EQ(commands[1].quad[2], 20);
    EXPECT_FLOAT_EQ(commands[1].quad[3], 30);
    image->release();
}

TEST_F(GraphicsTest, DestroyedImageDeletesItsTextureAndLeavesTheList) {
    GLImage* image = makeImage(8, 8);
    EXPECT_EQ(m_graphics->getLiveImageCount(), 1);
    // The name is read first because the image must not be touched after its release.
    const uint32_t texture = image->getTexture();
    image->release();
    EXPECT_FALSE(m_driver.isTextureAlive(texture));
    EXPECT_EQ(m_graphics->getLiveImageCount(), 0);
    EXPECT_EQ(m_driver.strayDeletions(), 0);
}

} // namespace
