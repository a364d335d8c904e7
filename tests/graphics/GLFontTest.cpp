#include <cstdio>
#include <string>

#include "core/FatalAlert.h"
#include "graphics/GLFont.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

class FontTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        m_font = static_cast<GLFont*>(m_graphics->getFont("VeraBd.ttf", 12));
    }
    void TearDown() override {
        m_font->release();
        GraphicsTest::TearDown();
    }

    // Queues one line, which renders it into the text cache.
    uint32_t draw(const String& text) {
        m_graphics->drawText(text, m_font, kWhite, Vector3());
        return m_font->getTextTexture(text);
    }

    GLFont* m_font = nullptr;
};

TEST_F(FontTest, FaceSizeFollowsTheScale) {
    EXPECT_EQ(m_font->getCharSize(), 768);
    m_graphics->setVideoMode(1280, 960);
    EXPECT_EQ(m_font->getCharSize(), 1228);
    // A font made while the window is already scaled starts at the scaled size.
    GLFont* later = static_cast<GLFont*>(m_graphics->getFont("VeraBd.ttf", 14));
    EXPECT_EQ(later->getCharSize(), static_cast<long>(14 / 0.625f * 64));
    later->release();
    m_graphics->setVideoMode(800, 600);
    EXPECT_EQ(m_font->getCharSize(), 768);
}

TEST_F(FontTest, MeasuresInLogicalUnitsFromPixels) {
    const String text("Bloopland 1280");
    const int pixels = m_font->textWidthPixels(text);
    EXPECT_GT(pixels, 0);
    EXPECT_EQ(m_font->getWidth(text), pixels);
    EXPECT_GT(m_font->getHeight("Hg"), m_font->getHeight("H"));
    EXPECT_GT(m_font->getAscent("H"), 0);

    m_graphics->setVideoMode(1280, 960);
    const int scaledPixels = m_font->textWidthPixels(text);
    // Rasterised larger, but the same size in the logical space, give or take rounding.
    EXPECT_GT(scaledPixels, pixels);
    EXPECT_EQ(m_font->getWidth(text), static_cast<int>(scaledPixels * 0.625f));
    EXPECT_NEAR(m_font->getWidth(text), pixels, 0.1 * pixels);
}

TEST_F(FontTest, EmptyStringMeasuresZeroAndIsNeverRasterised) {
    EXPECT_EQ(m_font->getWidth(""), 0);
    EXPECT_EQ(m_font->getHeight(""), 0);
    EXPECT_EQ(m_font->getAscent(""), 0);
    EXPECT_EQ(m_font->getCachedGlyphCount(), 0);
    m_graphics->drawText("", m_font, kWhite, Vector3());
    EXPECT_EQ(m_driver.count("createTexture"), 0);
}

TEST_F(FontTest, StringTextureIsWhiteWithCoverageAsAlpha) {
    const uint32_t name = draw("Hi!");
    const RecordingRenderDriver::Texture* texture = m_driver.texture(name);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->format, RenderDriver::PixelFormat::RGBA);
    EXPECT_EQ(texture->filter, RenderDriver::Filter::Nearest);
    const int width = m_font->textWidthPixels("Hi!");
    const int height = m_font->textHeightPixels("Hi!");
    EXPECT_GE(texture->width, width);
    EXPECT_LT(texture->width, 2 * width);
    EXPECT_GE(texture->height, height);
    int covered = 0;
    for (size_t i = 0; i < texture->pixels.size(); i += 4) {
        if (texture->pixels[i + 3] != 0) {
            ++covered;
            EXPECT_EQ(texture->pixels[i], 255);
            EXPECT_EQ(texture->pixels[i + 1], 255);
            EXPECT_EQ(texture->pixels[i + 2], 255);
        }
    }
    EXPECT_GT(covered, 20);

    // The quad is the string's pixel size in logical units, its texture the used corner.
    const auto commands = m_graphics->getQueuedCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].quad[2], static_cast<float>(width));
    EXPECT_FLOAT_EQ(commands[0].texRect[2], static_cast<float>(width) / texture->width);
    EXPECT_FLOAT_EQ(commands[0].texRect[3], static_cast<float>(height) / texture->height);
}

// Nothing past the text's own box may be sampled into a pixel: a string exactly as tall or as
// wide as its texture would wrap round to its first row or column. At a scale of 1.5 the
// 11-point "Easy" and "Create your own" are 16 pixels tall.
TEST_F(FontTest, TextureKeepsABlankRowAndColumnPastTheTextAndClampsAtItsEdges) {
    m_graphics->setVideoMode(1200, 900);
    GLFont* small = static_cast<GLFont*>(m_graphics->getFont("VeraBd.ttf", 11));
    for (const char* text : {"Easy", "Create your own", "difficult,", "Wj", "M"}) {
        SCOPED_TRACE(text);
        m_graphics->drawText(text, small, kWhite, Vector3());
        const RecordingRenderDriver::Texture* texture =
            m_driver.texture(small->getTextTexture(text));
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->repeat);
        const int width = small->textWidthPixels(text);
        const int height = small->textHeightPixels(text);
        ASSERT_GT(texture->width, width);
        ASSERT_GT(texture->height, height);
        int inkOutside = 0;
        for (int y = 0; y < texture->height; ++y) {
            for (int x = 0; x < texture->width; ++x) {
                const bool outside = x >= width || y >= height;
                if (outside &&
                    texture->pixels[(static_cast<size_t>(y) * texture->width + x) * 4 + 3] != 0) {
                    ++inkOutside;
                }
            }
        }
        EXPECT_EQ(inkOutside, 0);
    }
    small->release();
}

TEST_F(FontTest, SixtyFifthStringEvictsTheOneDrawnLongestAgo) {
    const uint32_t first = draw("string 0");
    for (int i = 1; i < 64; ++i) {
        draw(("string " + std::to_string(i)).c_str());
    }
    // Drawing the first again makes it the newest, so string 1 is the one to go.
    EXPECT_EQ(draw("string 0"), first);
    draw("string 64");
    EXPECT_EQ(m_font->getCachedTextCount(), 64);
    EXPECT_TRUE(m_font->isTextCached("string 0"));
    EXPECT_FALSE(m_font->isTextCached("string 1"));

    const uint32_t second = m_font->getTextTexture("string 2");
    draw("string 65");
    EXPECT_FALSE(m_font->isTextCached("string 2"));
    m_graphics->clear();
    EXPECT_FALSE(m_driver.isTextureAlive(second));
    const uint32_t again = draw("string 2");
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, second);
    EXPECT_EQ(m_font->getCachedTextCount(), 64);
    EXPECT_EQ(m_driver.strayDeletions(), 0);
}

TEST_F(FontTest, StringEvictedWithinAFrameStillDrawsWithItsTexture) {
    m_graphics->clear();
    const uint32_t first = draw("line 0");
    for (int i = 1; i <= 64; ++i) {
        draw(("line " + std::to_string(i)).c_str());
    }
    EXPECT_FALSE(m_font->isTextCached("line 0"));
    EXPECT_TRUE(m_driver.isTextureAlive(first));
    m_driver.clearCalls();
    m_graphics->present();
    EXPECT_EQ(m_driver.count("quad"), 65);
    EXPECT_EQ(m_driver.strayBinds(), 0);
    // Once the frame is gone, so is the texture.
    m_graphics->clear();
    EXPECT_FALSE(m_driver.isTextureAlive(first));
    EXPECT_EQ(m_driver.strayDeletions(), 0);
}

TEST_F(FontTest, RenderedStringKeepsItsMetricsAfterItsGlyphsAreEvicted) {
    draw("Hello");
    const int width = m_font->textWidthPixels("Hello");
    const int height = m_font->textHeightPixels("Hello");
    const int ascent = m_font->textAscentPixels("Hello");
    // Every other code pushes the glyphs of "Hello" out of the 128-glyph cache.
    std::string others;
    for (int code = -128; code < 128; ++code) {
        if (code != 0 && std::string("Helo").find(static_cast<char>(code)) == std::string::npos) {
            others.push_back(static_cast<char>(code));
        }
    }
    m_font->getWidth(String(others.c_str(), static_cast<uint32_t>(others.size())));
    EXPECT_EQ(m_font->getCachedGlyphCount(), 128);
    EXPECT_FALSE(m_font->isGlyphCached('H'));

    EXPECT_EQ(m_font->textWidthPixels("Hello"), width);
    EXPECT_EQ(m_font->textHeightPixels("Hello"), height);
    EXPECT_EQ(m_font->textAscentPixels("Hello"), ascent);
    EXPECT_FALSE(m_font->isGlyphCached('H')) << "measuring a cached string loads no glyph";
}

TEST_F(FontTest, BytesAbove127DrawGlyphZero) {
    const int notdef = m_font->textWidthPixels("\x80");
    EXPECT_GT(notdef, 0);
    for (const char* text : {"\xA9", "\xE9", "\xFF"}) {
        EXPECT_EQ(m_font->textWidthPixels(text), notdef) << static_cast<int>(text[0] & 0xFF);
    }
    EXPECT_NE(m_font->textWidthPixels("i"), notdef);
}

// A line wider than the largest texture the driver takes is drawn as its
// beginning with "..." after it, in a texture the driver can make: a name of
// megabytes once asked for a texture 67 million texels wide. The cut line is
// measured as it is drawn, before and after it is drawn.
TEST_F(FontTest, NoLineIsRasterisedWiderThanTheLargestTexture) {
    const struct {
        const char* name;
        int largest; // what the driver says; 0 when it cannot say
        char letter;
        uint32_t length;
        int texture; // the widest texture the line may get
    } cases[] = {
        {"200 W, 256 texels", 256, 'W', 200, 256},
        {"a side that is no power of two", 1000, 'W', 500, 512},
        {"two million bytes, a driver that cannot say", 0, 'n', 2000000, 2048},
        {"two million bytes, GL's usual largest", 16384, 'n', 2000000, 16384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_driver.setLargestTextureSide(c.largest);
        m_graphics->setVideoMode(800, 600);
        const std::string bytes(c.length, c.letter);
        const String line(bytes.c_str(), c.length);
        const int measured = m_font->getWidth(line);
        const uint32_t name = draw(line);
        const RecordingRenderDriver::Texture* texture = m_driver.texture(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_LE(texture->width, c.texture);
        EXPECT_LE(texture->height, c.texture);
        EXPECT_EQ(m_font->getWidth(line), measured);
        EXPECT_EQ(m_font->textWidthPixels(line), measured) << "at scale 1";
        EXPECT_LT(measured, c.texture);

        // The same pixels as the letters that fit, followed by the dots.
        const int letter = m_font->textWidthPixels(String(&c.letter, 1));
        const int dots = m_font->textWidthPixels("...");
        const uint32_t kept = static_cast<uint32_t>((c.texture - 1 - dots) / letter);
        const std::string fitting = std::string(kept, c.letter) + "...";
        const uint32_t explicitName = draw(String(fitting.c_str()));
        const RecordingRenderDriver::Texture* expected = m_driver.texture(explicitName);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(m_font->textWidthPixels(String(fitting.c_str())), measured);
        EXPECT_EQ(expected->width, texture->width);
        EXPECT_TRUE(expected->pixels == texture->pixels);
    }
}

TEST_F(FontTest, ModeChangeDropsTheCachesAndTheirTextures) {
    const uint32_t name = draw("Hello");
    m_graphics->setVideoMode(1040, 780);
    EXPECT_FALSE(m_font->isTextCached("Hello"));
    EXPECT_EQ(m_font->getCachedGlyphCount(), 0);
    EXPECT_FALSE(m_driver.isTextureAlive(name));
    EXPECT_NE(draw("Hello"), 0u);
}

void showOnStderr(const String& title, const String& text) {
    std::fprintf(stderr, "shown [%s] [%s]\n", title.c_str(), text.c_str());
}

TEST_F(FontTest, MissingFontFileShowsTheMissingFileAlertAndEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The installed alert is what a player who started from the desktop sees.
    setFatalAlertFunction(showOnStderr);
    EXPECT_EXIT(m_graphics->getFont("NoSuchFont.ttf", 12), ::testing::ExitedWithCode(1),
                "shown \\[Missing data file\\] \\[The application could not find a required "
                "file.\n"
                "Please re-install and try again.\\]");
    setFatalAlertFunction(nullptr);
}

} // namespace
